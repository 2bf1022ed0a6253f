/*
 * Shows the wait notice and progress bar as gui boxes, keeping nesting depth and step counts in
 * the shared Process object so paired calls match.
 */
#include "platform/osnovka/progress.h"

#include "platform/gui/boxes.h"
#include "platform/osnovka/process.h"

namespace osnovka {

namespace {

// An empty text leaves the box's lines unset; total and step stay 0 unless given.
void notice(gui::BoxKind kind, const std::string& text, long total = 0, long step = 0)
{
    gui::Box box;
    box.kind = kind;
    if (!text.empty())
        box.lines = gui::split_message(text);
    box.total = total;
    box.step = step;
    gui::show_box(box);
}

} // namespace

void EC_P(const std::string& text)
{
    Process& p = proc();
    // Only the call that finds depth 0 opens the box: two EC_P calls give depth 2 and one box.
    if (p.wait_depth++ == 0)
        notice(gui::BoxKind::WaitOpen, text);
}

void EC_K(const std::string& text)
{
    Process& p = proc();
    // An unmatched EC_K keeps the depth at 0 rather than going negative.
    if (p.wait_depth == 0)
        return;
    if (--p.wait_depth == 0)
        notice(gui::BoxKind::WaitClose, text);
}

void PROGRES1(long total)
{
    Process& p = proc();
    // An open bar is closed first, so the new one starts at step 0.
    if (p.progress_open)
        notice(gui::BoxKind::ProgressClose, "");
    p.progress_open = true;
    p.progress_total = total;
    p.progress_step = 0;
    notice(gui::BoxKind::ProgressOpen, "", total);
}

void PROGRES2(const std::string& text)
{
    Process& p = proc();
    if (!p.progress_open)
        return;
    ++p.progress_step;
    notice(gui::BoxKind::ProgressStep, text, p.progress_total, p.progress_step);
}

void PROGRES3()
{
    Process& p = proc();
    if (!p.progress_open)
        return;
    p.progress_open = false;
    notice(gui::BoxKind::ProgressClose, "");
}

} // namespace osnovka
