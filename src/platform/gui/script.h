#pragma once
// The scripted backend: no window. A test (or a script file, script_file.h) drives
// every dialog as it opens and answers every box, and reads back what was shown.
//
//   gui::Script script;                              // in use until it is destroyed
//   script.on_dialog("KUPON", [](gui::Dialog& d) {   // handlers in the order the dialogs open
//       EXPECT_FALSE(d.enabled("SMENA 1"));
//       d.press("SMENA 2");
//   });
//   script.answer_yes("NOVA RADNA SMENA");           // answers in the order the boxes ask
//
// Information, error, read-only, wait and progress boxes are recorded and acknowledged
// by themselves (the boxes of a wait for another program's hold apart, in waits()); questions, button choices, inputs and passwords need an answer. A
// dialog or box the script does not expect throws ScriptError naming its title.
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/backend.h"

namespace gui {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BoxRecord {
    BoxKind kind = BoxKind::Info;
    std::vector<std::string> lines{};
    std::string title{};
    std::string style{};
    std::vector<std::string> buttons{};   // a button choice: its buttons and default button
    int default_button = 0;
    std::string text() const;      // the lines joined by "\n"
};
const char* box_kind_name(BoxKind kind);

// The test's hand on one open dialog. Elements are named by object variable or by
// caption (";" as in the caption); `nth` picks among equal captions (1-based).
class Dialog {
public:
    explicit Dialog(OpenDialog& dialog) : d_(dialog) {}

    const std::string& title() const { return d_.title; }
    bool closed() const { return d_.close_requested || d_.window_closed; }

    // A button, toolbar button, menu item, menu entry with an action, check box or
    // radio button. Hidden or disabled: ScriptError.
    void press(const std::string& name, int nth = 1);
    // Types into an edit field (named by object variable, by its own caption or by the
    // caption of the label before it) and ends the edit: got focus, the text through
    // the picture into the link, valid, lost focus. False when refused or not valid.
    // A text longer than the field's width cannot be typed: ScriptError.
    bool type(const std::string& field, const std::string& text, int nth = 1);
    // Table view (the first one of the dialog, or named).
    void row(long n, const std::string& browse = "");
    void last_row(const std::string& browse = "");
    void choose(const std::string& browse = "");   // Enter or double click on the current row
    long current_row(const std::string& browse = "") const;
    long row_count(const std::string& browse = "") const;
    std::vector<std::string> row_texts(const std::string& browse = "") const;  // current row, per column
    // A key code as the Overview counts them (F1 65648, Alt+F12 327803 ...).
    void key(int code);
    // The window's own close button.
    void close();
    // The close event 6, as an EXIT button raises it.
    void raise_close_event();

    std::string caption(const std::string& name, int nth = 1) const;
    bool enabled(const std::string& name, int nth = 1) const;   // itself and its parents
    bool hidden(const std::string& name, int nth = 1) const;    // itself or a parent
    bool exists(const std::string& name) const;
    ColorPair colors(const std::string& name, int nth = 1) const;
    Font font(const std::string& name, int nth = 1) const;
    std::string text(const std::string& field, int nth = 1) const;   // an edit field as shown
    bool checked(const std::string& name, int nth = 1) const;
    std::vector<std::string> captions() const;   // of every element not hidden, in list order

    OpenDialog& state() { return d_; }

private:
    int find(const std::string& name, int nth) const;
    int find_field(const std::string& name, int nth) const;
    int find_browse(const std::string& name) const;
    void check_open() const;

    OpenDialog& d_;
};

class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& on_dialog(const std::string& title, std::function<void(Dialog&)> handler);
    Script& answer_yes(const std::string& title);
    Script& answer_no(const std::string& title);
    Script& answer_button(const std::string& title, int button);
    // An input box's answer; a text longer than the box's entry fails the script.
    Script& answer_text(const std::string& title, const std::string& text);
    Script& answer_password(const std::string& title, const std::string& text);
    // An input, password or button choice closed; a wait box (busy-wait) given up as it opens,
    // when this is the next answer.
    Script& cancel(const std::string& title);
    // Presses the "TASTATURA" button of the next input or password box: the on-screen
    // keyboard's start runs and the box stays open for the answer after this one. A box
    // without the button fails the script.
    Script& press_keyboard(const std::string& title);
    Script& pick_date(const rt::Date& date);         // the next calendar popup

    // Every box shown, in order; the titles of the dialogs opened, in order; the
    // recorded calls of the pack (type-ahead clearing, opened files, focus moves).
    const std::vector<BoxRecord>& boxes() const { return boxes_; }
    // The wait boxes shown while this program waited for what another holds (busy-wait), in
    // order; they are in the log too, but not among boxes().
    const std::vector<BoxRecord>& waits() const { return waits_; }
    const std::vector<std::string>& dialogs() const { return dialogs_; }
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<std::string>& failures() const { return failures_; }
    // Throws ScriptError when a handler or an answer was never used.
    void verify() const;
    // Every dialog, box and call is also written there (one line each).
    void set_log(std::ostream* log) { log_ = log; }

    // One step of a script file (script_file.h).
    struct Step {
        std::string verb{};
        std::vector<std::string> args{};   // the last one takes the rest of the line
        int line = 0;
    };
    void load_steps(std::vector<Step> steps);
    bool steps_left() const { return !steps_.empty(); }

private:
    friend class ScriptedBackend;
    struct Answer {
        std::string title{};
        enum { Yes, No, Button, Text, Password, Cancel, Keyboard } what;
        int button = 0;
        std::string text{};
    };
    struct Handler {
        std::string title{};
        std::function<void(Dialog&)> fn;
    };

    [[noreturn]] void fail(const std::string& message);
    void log_line(const std::string& line);
    void run_dialog(OpenDialog& dialog);
    void run_steps(OpenDialog& dialog);
    void run_step(Dialog& dialog, const Step& step);
    static bool is_answer_step(const Step& step);
    Answer answer_of_step(const Step& step);
    BoxAnswer answer_box(const Box& box);
    bool wait_box(const Box& box, const std::function<bool()>& poll);
    Answer next_answer(const Box& box);
    BoxAnswer answer_from(const Answer& answer, const Box& box);
    rt::Date next_date(const rt::Date& start);
    std::deque<Step>::iterator next_step_past_expectations();
    void record_call(const std::string& call);

    std::deque<Handler> handlers_{};
    std::deque<Answer> answers_{};
    std::deque<rt::Date> dates_{};
    std::deque<Step> steps_{};
    bool step_mode_ = false;
    std::size_t expect_cursor_ = 0;
    std::vector<BoxRecord> boxes_{};
    std::vector<BoxRecord> waits_{};
    std::vector<std::string> dialogs_{};
    std::vector<std::string> calls_{};
    std::vector<std::string> failures_{};
    std::ostream* log_ = nullptr;
    std::unique_ptr<Backend> backend_{};
    Backend* previous_ = nullptr;
};

// Titles match exactly, or by prefix when the pattern ends with "*".
bool title_matches(const std::string& pattern, const std::string& title);

} // namespace gui
