/*
 * Edits the in-memory test and finds text that its file cannot store. Each count is kept beside
 * its vector: the add and delete methods change both together and loops rely on the counts, so
 * changing a vector alone breaks them. Deleting an item copies the later contents down through
 * CopyTo and drops the last object, so a pointer to an item stays with the position, not with the
 * content.
 */
#include "mainUnit.h"

#include "cp1251.h"

void clsTestVariant::CopyTo(clsTestVariant& Dest) const {
    Dest.Text = Text;
    Dest.Checked = Checked;
    Dest.Right = Right;
}

void clsTestUnit::AddVariant() {
    Variants.push_back(std::make_unique<clsTestVariant>());
    ++VariantCount;
}

void clsTestUnit::DeleteVariant(std::int32_t Index) {
    if (Index < 1 || Index > VariantCount) {
        return;
    }
    // Contents move up; the objects stay where they are and the last one goes.
    for (std::int32_t k = Index + 1; k <= VariantCount; ++k) {
        // With variants A, B, C and Index 1, B is copied into the first object and C into the
        // second, then the third is removed.
        Variants[k - 1]->CopyTo(*Variants[k - 2]);
    }
    Variants.pop_back();
    --VariantCount;
}

void clsTestUnit::CopyTo(clsTestUnit& Dest) const {
    // Copying a question onto itself would first delete the variants it is to copy.
    if (&Dest == this) {
        return;
    }
    while (Dest.VariantCount > 0) {
        // Deleting from the end copies nothing. The old variant objects are destroyed, so pointers
        // to them do not survive the copy.
        Dest.DeleteVariant(Dest.VariantCount);
    }
    Dest.Text = Text;
    for (const auto& variant : Variants) {
        Dest.AddVariant();
        variant->CopyTo(*Dest.Variants.back());
    }
}

bool clsTestUnit::IsRight() const {
    for (const auto& variant : Variants) {
        // A wrong variant that is checked fails the question just as a right one left unchecked
        // does. A question without variants counts as right.
        if (variant->Checked != variant->Right) {
            return false;
        }
    }
    return true;
}

void clsTestCase::Clear() {
    while (UnitCount > 0) {
        DeleteUnit(UnitCount);
    }
    // The member initialisers are the one definition of a new test.
    *this = clsTestCase();
}

void clsTestCase::AddUnit() {
    Units.push_back(std::make_unique<clsTestUnit>());
    ++UnitCount;
}

void clsTestCase::DeleteUnit(std::int32_t Index) {
    if (Index < 1 || Index > UnitCount) {
        return;
    }
    for (std::int32_t k = Index + 1; k <= UnitCount; ++k) {
        Units[k - 1]->CopyTo(*Units[k - 2]);
    }
    clsTestUnit& last = *Units.back();
    while (last.VariantCount > 0) {
        last.DeleteVariant(last.VariantCount);
    }
    Units.pop_back();
    --UnitCount;
}

namespace {

std::optional<UnstorableText> checkText(const std::string& text, UnstorableText::Place place,
                                        std::int32_t question, std::int32_t variant) {
    UnstorableText problem;
    problem.place = place;
    problem.question = question;
    problem.variant = variant;
    if (std::optional<std::string> character = firstUnencodableCharacter(text)) {
        problem.reason = UnstorableText::Reason::NoByteForCharacter;
        problem.character = std::move(*character);
        return problem;
    }
    // Reached only when no character lacks a byte, so a text with both problems is reported for
    // its character. 255 bytes pass, 256 do not.
    if (cp1251Length(text) > kLongestStorableText) {
        problem.reason = UnstorableText::Reason::LongerThan255Bytes;
        return problem;
    }
    return std::nullopt;
}

} // namespace

std::optional<UnstorableText> clsTestCase::FindUnstorableText() const {
    using Place = UnstorableText::Place;
    if (auto problem = checkText(Number, Place::Number, 0, 0)) {
        return problem;
    }
    if (auto problem = checkText(Title, Place::Title, 0, 0)) {
        return problem;
    }
    // k and j go into the report as they are, so the third variant of question 2 is reported as
    // question 2, variant 3.
    for (std::int32_t k = 1; k <= UnitCount; ++k) {
        const clsTestUnit& unit = *Units[k - 1];
        if (auto problem = checkText(unit.Text, Place::Question, k, 0)) {
            return problem;
        }
        for (std::int32_t j = 1; j <= unit.VariantCount; ++j) {
            if (auto problem = checkText(unit.Variants[j - 1]->Text, Place::Variant, k, j)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}
