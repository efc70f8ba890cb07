/*
 * Passes each model message to the notifier held in one function-local static, built on first use.
 * Scopes swap that value and put the old one back, so nested scopes must end in reverse order.
 */
#include "messages.h"

#include <iostream>
#include <utility>

namespace {

MessageNotifier& installedNotifier() {
    static MessageNotifier notifier;
    return notifier;
}

} // namespace

void showModelMessage(const std::string& text, const std::string& caption) {
    if (const MessageNotifier& notifier = installedNotifier()) {
        notifier(text, caption);
        return;
    }
    std::cerr << caption << ": " << text << '\n';
}

ScopedMessageNotifier::ScopedMessageNotifier(MessageNotifier notifier)
    : previous(std::exchange(installedNotifier(), std::move(notifier))) {}

ScopedMessageNotifier::~ScopedMessageNotifier() {
    installedNotifier() = std::move(previous);
}
