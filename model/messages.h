#pragma once

#include <functional>
#include <string>

// The model shows the user a few messages of its own (a file that is not a test file, a
// damaged or oversized one). It has no window library, so the program installs a notifier
// that shows them as warning message boxes; with none installed they go to standard error.

using MessageNotifier = std::function<void(const std::string& text, const std::string& caption)>;

void showModelMessage(const std::string& text, const std::string& caption);

// Installs a notifier for its lifetime and restores the previous one afterwards.
class ScopedMessageNotifier {
public:
    explicit ScopedMessageNotifier(MessageNotifier notifier);
    ~ScopedMessageNotifier();
    ScopedMessageNotifier(const ScopedMessageNotifier&) = delete;
    ScopedMessageNotifier& operator=(const ScopedMessageNotifier&) = delete;

private:
    MessageNotifier previous;
};
