#pragma once

#include <cstdint>
#include <vector>

class clsTestCase;
class LongWork;
class QPagedPaintDevice;

// What goes on paper: the test with an empty box before every answer variant, or the answer key,
// the same pages with the boxes of the right variants (their Right) ticked.
enum class PrintedSheet { Test, AnswerKey };

// A4 with the margins the printed pages are laid out for; a print dialog may change them after.
void setUpPaper(QPagedPaintDevice& device);

// Lays out the sheets, each starting on a new page, on a printer or a PDF writer, within the
// device's page layout. Every sheet opens with the test's number and title, the variant mark of a
// shuffled test (the same on the test and its key) and a line for the student's name or the key's
// label; then each question, numbered, with its text and its variants. A question that
// does not fit the rest of a page but fits on a page of its own starts a new page. False when the
// device cannot be painted on (a printer that refuses the job, a file that cannot be written),
// or when work (if given) was stopped: a printer's job is then aborted, where the print engine
// can. work counts one step a question of each sheet (printingSteps).
bool printTest(const clsTestCase& test, const std::vector<PrintedSheet>& sheets,
               QPagedPaintDevice& device, LongWork* work = nullptr);
std::int64_t printingSteps(const clsTestCase& test, const std::vector<PrintedSheet>& sheets);
