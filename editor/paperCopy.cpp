#include "paperCopy.h"

clsTestCase paperCopy(const clsTestCase& test) {
    clsTestCase copy;
    copy.Clear();
    copy.Number = test.Number;
    copy.Title = test.Title;
    copy.RandomUnits = test.RandomUnits;
    copy.RandomVariants = test.RandomVariants;
    for (const auto& unit : test.Units) {
        copy.AddUnit();
        unit->CopyTo(*copy.Units.back());
        for (const auto& variant : copy.Units.back()->Variants)
            variant->Right = variant->Checked;
    }
    return copy;
}
