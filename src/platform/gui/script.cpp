// The scripted backend and the test's hand on its dialogs.
#include "platform/gui/script.h"

#include <iostream>
#include <ostream>
#include <thread>

#include "platform/gui/interaction.h"
#include "platform/gui/pack.h"
#include "platform/gui/picture.h"
#include "runtime/busy_wait.h"
#include "runtime/text.h"

namespace gui {

const char* box_kind_name(BoxKind kind)
{
    switch (kind) {
    case BoxKind::RuntimeMessage: return "runtime-message";
    case BoxKind::Error: return "error";
    case BoxKind::Info: return "info";
    case BoxKind::Question: return "question";
    case BoxKind::ReadOnlyText: return "read-only-text";
    case BoxKind::Alert: return "alert";
    case BoxKind::TableNotAvailable: return "table-not-available";
    case BoxKind::Stop: return "stop";
    case BoxKind::Password: return "password";
    case BoxKind::Input: return "input";
    case BoxKind::WaitOpen: return "wait-open";
    case BoxKind::WaitClose: return "wait-close";
    case BoxKind::ProgressOpen: return "progress-open";
    case BoxKind::ProgressStep: return "progress-step";
    case BoxKind::ProgressClose: return "progress-close";
    case BoxKind::BusyWait: return "busy-wait";
    }
    return "?";
}

std::string BoxRecord::text() const
{
    std::string t;
    for (std::size_t i = 0; i < lines.size(); ++i)
        t += (i ? "\n" : "") + lines[i];
    return t;
}

bool title_matches(const std::string& pattern, const std::string& title)
{
    // A trailing "*" compares only the characters before it, so "NOVA*" matches "NOVA RADNA SMENA"
    // and "*" alone matches any title; a title shorter than the prefix fails. Without "*", the
    // whole string must be equal.
    if (!pattern.empty() && pattern.back() == '*')
        return title.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == title;
}

namespace {

// Only these four kinds consume an answer from the script; every other kind is acknowledged
// without touching the queues or steps.
bool needs_answer(BoxKind kind)
{
    return kind == BoxKind::Question || kind == BoxKind::Alert || kind == BoxKind::Password ||
           kind == BoxKind::Input;
}

// One log line per box. For example, a question titled X with no style and lines {"a","b"} gives
// "box question [X] a | b"; a style adds " (style)" after the title.
std::string box_line(const Box& box)
{
    std::string line = std::string("box ") + box_kind_name(box.kind) + " [" + box.title + "]";
    if (!box.style.empty())
        line += " (" + box.style + ")";
    for (std::size_t i = 0; i < box.lines.size(); ++i)
        line += (i ? " | " : " ") + box.lines[i];
    return line;
}

} // namespace

// The backend that a Script (or nothing, when script is null) drives.
class ScriptedBackend : public Backend {
public:
    // The script is not owned and may be null, as in make_unscripted_backend.
    explicit ScriptedBackend(Script* script) : script_(script) {}

    void run_dialog(OpenDialog& dialog) override
    {
        // With no script, nothing can act on a dialog, so it cannot be run at all.
        if (!script_)
            throw ScriptError("Dijalog bez skripte (nijedan prikaz nije instaliran): " + dialog.title);
        script_->run_dialog(dialog);
    }
    // There is no window, so refreshing and closing have nothing to do.
    void refresh(OpenDialog&, int) override {}
    void close(OpenDialog&) override {}
    BoxAnswer show_box(const Box& box) override
    {
        if (script_)
            return script_->answer_box(box);
        // Unscripted boxes are printed to standard error; those that need an answer throw, and the
        // rest are acknowledged.
        std::cerr << box_line(box) << "\n";
        if (needs_answer(box.kind))
            throw ScriptError("Pitanje bez skripte (nijedan prikaz nije instaliran): " + box.title);
        return acknowledged();
    }
    rt::Date pop_date(const rt::Date& start) override
    {
        if (!script_)
            throw ScriptError("Kalendar bez skripte (nijedan prikaz nije instaliran)");
        return script_->next_date(start);
    }
    void spawn_url(const std::string& target) override { record("DC_SPAWNURL " + target); }
    void clear_typeahead() override { record("CLEAR_TYPEAHEAD"); }
    // The frequency is truncated to a whole number, so 440.7 is recorded as "TONE 440".
    void tone(double frequency) override { record("TONE " + std::to_string(static_cast<long>(frequency))); }
    void focus(OpenDialog& dialog, int index) override
    {
        // Records the element's id; the index is used on the list as given.
        record("focus " + (*dialog.list)[static_cast<std::size_t>(index)].id);
    }
    void set_geometry(OpenDialog&, const Geometry&) override {}
    void browse_changed(OpenDialog&, int) override {}
    bool wait_box(const Box& box, const std::function<bool()>& poll) override
    {
        if (script_)
            return script_->wait_box(box, poll);
        std::cerr << box_line(box) << "\n";
        // Unscripted, the box is printed and then handled by the base backend's wait.
        return Backend::wait_box(box, poll);
    }

private:
    // Calls are dropped when there is no script to record them.
    void record(const std::string& call)
    {
        if (script_)
            script_->record_call(call);
    }
    Script* script_;
};

std::unique_ptr<Backend> make_unscripted_backend()
{
    return std::make_unique<ScriptedBackend>(nullptr);
}

// ---- Script ------------------------------------------------------------------

Script::Script() : backend_(std::make_unique<ScriptedBackend>(this)), previous_(pack().script)
{
    // previous_ already holds the backend in use before this one, so installing this Script's
    // backend here loses nothing.
    use_script_backend(backend_.get());
}

Script::~Script()
{
    // Puts back the backend that was in use at construction, so Scripts destroyed in reverse order
    // of creation unwind to the first one.
    use_script_backend(previous_);
}

Script& Script::on_dialog(const std::string& title, std::function<void(Dialog&)> handler)
{
    // Handlers are taken first in, first out, one per dialog that opens, and each title is checked
    // as it is taken; returning *this allows chaining.
    handlers_.push_back({title, std::move(handler)});
    return *this;
}

Script& Script::answer_yes(const std::string& title)
{
    // Every answer kind shares one queue, so order matters across kinds: after answer_yes("A") and
    // then answer_text("B", ...), the first box that asks must be a question titled A.
    answers_.push_back({title, Answer::Yes, 0, ""});
    return *this;
}

Script& Script::answer_no(const std::string& title)
{
    answers_.push_back({title, Answer::No, 0, ""});
    return *this;
}

Script& Script::answer_button(const std::string& title, int button)
{
    answers_.push_back({title, Answer::Button, button, ""});
    return *this;
}

Script& Script::answer_text(const std::string& title, const std::string& text)
{
    answers_.push_back({title, Answer::Text, 0, text});
    return *this;
}

Script& Script::answer_password(const std::string& title, const std::string& text)
{
    answers_.push_back({title, Answer::Password, 0, text});
    return *this;
}

Script& Script::cancel(const std::string& title)
{
    answers_.push_back({title, Answer::Cancel, 0, ""});
    return *this;
}

Script& Script::press_keyboard(const std::string& title)
{
    answers_.push_back({title, Answer::Keyboard, 0, ""});
    return *this;
}

Script& Script::pick_date(const rt::Date& date)
{
    dates_.push_back(date);
    return *this;
}

void Script::verify() const
{
    // Collects every unused handler, answer and step, plus one "calendar" for any dates left; it
    // does not look at failures_.
    std::string left;
    for (const Handler& h : handlers_)
        left += " dialog [" + h.title + "]";
    for (const Answer& a : answers_)
        left += " answer [" + a.title + "]";
    if (!dates_.empty())
        left += " calendar";
    for (const Step& s : steps_)
        left += " line " + std::to_string(s.line) + " (" + s.verb + ")";
    if (!left.empty())
        throw ScriptError("Skripta nije iskorišćena do kraja:" + left);
}

void Script::fail(const std::string& message)
{
    // The message is kept and logged before the throw, so failures() still holds it after the
    // ScriptError is caught.
    failures_.push_back(message);
    log_line("FAIL " + message);
    throw ScriptError(message);
}

void Script::log_line(const std::string& line)
{
    if (log_)
        *log_ << line << std::endl;
}

void Script::record_call(const std::string& call)
{
    // Calls are kept even when no log is set.
    calls_.push_back(call);
    log_line("call " + call);
}

void Script::run_dialog(OpenDialog& dialog)
{
    // The title is recorded before any check, so dialogs() also lists a dialog that then failed.
    dialogs_.push_back(dialog.title);
    log_line("dialog [" + dialog.title + "]");
    // on_created runs before the handler or steps see the dialog.
    if (dialog.options.on_created)
        dialog.options.on_created();
    if (step_mode_) {
        run_steps(dialog);
    } else {
        if (handlers_.empty())
            fail("Neočekivan dijalog: " + dialog.title);
        // The handler is removed before its title is checked, so a mismatch uses it up.
        Handler h = std::move(handlers_.front());
        handlers_.pop_front();
        if (!title_matches(h.title, dialog.title))
            fail("Neočekivan dijalog: " + dialog.title + " (skripta čeka: " + h.title + ")");
        Dialog view(dialog);
        h.fn(view);
        // The handler itself must end the dialog, by a closing press, close() or a close event; an
        // open dialog left behind fails.
        if (!view.closed())
            fail("Skripta je ostavila otvoren dijalog: " + dialog.title);
    }
    // This line is reached only on success, because fail throws.
    log_line("closed [" + dialog.title + "]");
}

BoxAnswer Script::answer_from(const Answer& a, const Box& box)
{
    BoxAnswer r;
    bool fits = true;
    switch (a.what) {
    case Answer::Yes:
    case Answer::No:
        fits = box.kind == BoxKind::Question;
        r.yes = a.what == Answer::Yes;
        // A yes gives button 1 and a no gives button 0.
        r.button = r.yes ? 1 : 0;
        break;
    case Answer::Button:
        fits = box.kind == BoxKind::Alert;
        r.button = a.button;
        break;
    case Answer::Text:
        // For example, width 5 with the text "ABCDEF" (length 6) fails; a width of 0 or less sets
        // no limit.
        fits = box.kind == BoxKind::Input;
        // An entry takes no more characters than its width, as the real one does.
        if (fits && box.width > 0 && rt::LEN(a.text) > box.width)
            fail("Tekst '" + a.text + "' je duži od polja (" + std::to_string(box.width) + " znakova): " + box.title);
        r.text = a.text;
        r.button = 1;
        break;
    case Answer::Password:
        fits = box.kind == BoxKind::Password;
        r.text = a.text;
        r.button = 1;
        break;
    case Answer::Cancel:
        // A cancel fits every box kind except a question, so it also closes alert, input and
        // password boxes.
        fits = box.kind != BoxKind::Question;
        r.cancelled = true;
        break;
    case Answer::Keyboard:
        fits = false;   // answer_box presses it and asks on
        break;
    }
    if (!fits)
        fail(std::string("Odgovor ne odgovara vrsti prozora ") + box_kind_name(box.kind) + ": " + box.title);
    return r;
}

BoxAnswer Script::answer_box(const Box& box)
{
    // Every box is recorded before its kind is checked, including boxes that need no answer.
    boxes_.push_back({box.kind, box.lines, box.title, box.style, box.buttons, box.default_button});
    if (log_)
        log_line(box_line(box));
    if (!needs_answer(box.kind))
        return acknowledged();
    // A keyboard answer runs the box's keyboard action and then takes the next answer for the same
    // box. For example, press_keyboard("X") followed by answer_text("X","12") runs the keyboard
    // action and then returns the text "12".
    for (;;) {
        Answer a = next_answer(box);
        if (a.what != Answer::Keyboard)
            return answer_from(a, box);
        if (!box.keyboard)
            fail("Prozor nema dugme TASTATURA: " + box.title);
        log_line("keyboard [" + box.title + "]");
        box.keyboard();
    }
}

bool Script::wait_box(const Box& box, const std::function<bool()>& poll)
{
    // Wait boxes go to waits_, never to boxes_, so expect-box steps do not see them.
    waits_.push_back({box.kind, box.lines, box.title, box.style, box.buttons, box.default_button});
    log_line(box_line(box));
    // Given up when the script's next answer closes this box; otherwise waited out.
    if (!step_mode_ && !answers_.empty() && answers_.front().what == Answer::Cancel
        && title_matches(answers_.front().title, box.title)) {
        answers_.pop_front();
        log_line("give-up [" + box.title + "]");
        return false;
    }
    // Without a give-up, it polls until poll() is true, sleeping rt::kBusyPause between polls and
    // with no time limit. In step mode this is the only path.
    while (!poll())
        std::this_thread::sleep_for(rt::kBusyPause);
    log_line("wait-over [" + box.title + "]");
    return true;
}

// The script's next answer, to a box of this title.
Script::Answer Script::next_answer(const Box& box)
{
    const auto unexpected = [&box] {
        return std::string("Neočekivano pitanje (") + box_kind_name(box.kind) + "): " + box.title;
    };
    Answer a;
    if (step_mode_) {
        // Leading expect-box steps are skipped, not run, so an answer can be taken while they
        // wait; only the answer step is erased.
        auto step = next_step_past_expectations();
        if (step == steps_.end() || !is_answer_step(*step))
            fail(unexpected());
        a = answer_of_step(*step);
        steps_.erase(step);
    } else {
        if (answers_.empty())
            fail(unexpected());
        a = std::move(answers_.front());
        answers_.pop_front();
    }
    // The answer has already been removed, so a title mismatch uses it up.
    if (!title_matches(a.title, box.title))
        fail(unexpected() + " (skripta čeka: " + a.title + ")");
    return a;
}

// The first step that is not an expect-box: a box answered while the boxes before
// it are still to be checked by their own steps.
std::deque<Script::Step>::iterator Script::next_step_past_expectations()
{
    auto it = steps_.begin();
    // Only leading expect-box steps are passed over; the first step of any other verb stops the
    // search.
    while (it != steps_.end() && it->verb == "expect-box")
        ++it;
    return it;
}

rt::Date Script::next_date(const rt::Date& start)
{
    if (step_mode_) {
        auto step = next_step_past_expectations();
        if (step == steps_.end() || step->verb != "date")
            fail("Neočekivan kalendar");
        // In step mode, the date comes from the step's first argument and is parsed with rt::CTOD.
        rt::Date d = rt::CTOD(step->args.empty() ? "" : step->args[0]);
        steps_.erase(step);
        log_line("calendar " + rt::DTOC(d));
        return d;
    }
    // Dates are given first in, first out; start appears only in the failure message.
    if (dates_.empty())
        fail("Neočekivan kalendar (" + rt::DTOC(start) + ")");
    rt::Date d = dates_.front();
    dates_.pop_front();
    log_line("calendar " + rt::DTOC(d));
    return d;
}

// ---- Dialog ------------------------------------------------------------------

namespace {

bool pressable(Kind k)
{
    // Check boxes and radio buttons count as pressable along with buttons and menu entries.
    return k == DCPUSHBUTTON || k == DCPUSHBUTTONXP || k == DCADDBUTTON || k == DCADDBUTTONXP ||
           k == DCMENUITEM || k == DCSUBMENU || k == DCCHECKBOX || k == DCRADIOBUTTON;
}

} // namespace

void Dialog::check_open() const
{
    // Methods that act on the dialog call this first; the reading methods do not.
    if (closed())
        throw ScriptError("Dijalog je već zatvoren: " + d_.title);
}

int Dialog::find(const std::string& name, int nth) const
{
    // A hit by object variable is returned whatever nth is.
    int i = find_element(d_, name);
    if (i >= 0)
        return i;
    // Caption search: pass 0 compares exactly, pass 1 compares with both sides trimmed, and the
    // count starts again in each pass. Two exact "OK" captions with nth 2 give the second one; an
    // nth of 0 or less never matches and throws.
    for (int pass = 0; pass < 2; ++pass) {
        int seen = 0;
        for (std::size_t k = 0; k < d_.list->size(); ++k) {
            const std::string& c = d_.state[k].caption;
            bool match = pass == 0 ? c == name : rt::ALLTRIM(c) == rt::ALLTRIM(name);
            if (match && ++seen == nth)
                return static_cast<int>(k);
        }
    }
    throw ScriptError("Nema elementa '" + name + "' u dijalogu " + d_.title);
}

int Dialog::find_field(const std::string& name, int nth) const
{
    int i = find(name, nth);
    if (is_edit_field((*d_.list)[static_cast<std::size_t>(i)]))
        return i;
    // A name that is not an edit field, such as a label, leads to the first edit field after it in
    // list order.
    for (std::size_t k = static_cast<std::size_t>(i) + 1; k < d_.list->size(); ++k)
        if (is_edit_field((*d_.list)[k]))
            return static_cast<int>(k);
    throw ScriptError("Nema polja za unos posle '" + name + "' u dijalogu " + d_.title);
}

int Dialog::find_browse(const std::string& name) const
{
    // A named table is found by find with no check of its kind; with no name, the first DCBROWSE
    // element is used.
    if (!name.empty())
        return find(name, 1);
    for (std::size_t k = 0; k < d_.list->size(); ++k)
        if ((*d_.list)[k].kind == DCBROWSE)
            return static_cast<int>(k);
    throw ScriptError("Nema tabele u dijalogu " + d_.title);
}

void Dialog::press(const std::string& name, int nth)
{
    check_open();
    int i = find(name, nth);
    const Element& e = (*d_.list)[static_cast<std::size_t>(i)];
    // The checks run in order: kind, then hidden, then enabled; the first to fail names the
    // button.
    if (!pressable(e.kind))
        throw ScriptError("'" + name + "' nije dugme u dijalogu " + d_.title);
    if (is_hidden(d_, i))
        throw ScriptError("Dugme '" + name + "' je skriveno u dijalogu " + d_.title);
    if (!is_enabled(d_, i))
        throw ScriptError("Dugme '" + name + "' je isključeno u dijalogu " + d_.title);
    press_element(d_, i);
}

bool Dialog::type(const std::string& field, const std::string& text, int nth)
{
    check_open();
    int i = find_field(field, nth);
    if (!accepts_input(d_, i))
        throw ScriptError("Polje '" + field + "' ne prima unos u dijalogu " + d_.title);
    const Element& e = (*d_.list)[static_cast<std::size_t>(i)];
    // An edit field takes no more characters than its width, as the real one does.
    const std::size_t width = e.link.empty() ? 0 : picture_length(e.link.get(), e.picture);
    if (width > 0 && rt::LEN(text) > width)
        throw ScriptError("Tekst '" + text + "' je duži od polja '" + field + "' (" + std::to_string(width)
                          + " znakova) u dijalogu " + d_.title);
    // The field is marked as typing and focused before got_focus runs, and lost_focus runs whether
    // or not the commit was accepted.
    d_.typing = i;
    d_.focused = i;
    if (e.got_focus)
        e.got_focus();
    bool ok = commit_edit(d_, i, text);
    if (e.lost_focus)
        e.lost_focus();
    return ok;
}

void Dialog::row(long n, const std::string& browse)
{
    check_open();
    move_browse(d_, find_browse(browse), n);
}

void Dialog::last_row(const std::string& browse)
{
    // Moves to the row numbered by the table's row count, which is the last row.
    row(row_count(browse), browse);
}

void Dialog::choose(const std::string& browse)
{
    check_open();
    choose_browse(d_, find_browse(browse));
}

long Dialog::current_row(const std::string& browse) const
{
    return rows_of(d_, find_browse(browse)).position();
}

long Dialog::row_count(const std::string& browse) const
{
    return rows_of(d_, find_browse(browse)).count();
}

std::vector<std::string> Dialog::row_texts(const std::string& browse) const
{
    std::vector<std::string> texts;
    for (int c : browse_columns(d_, find_browse(browse)))
        texts.push_back(column_text((*d_.list)[static_cast<std::size_t>(c)]));
    return texts;
}

void Dialog::key(int code)
{
    check_open();
    dispatch_key(d_, code);
}

void Dialog::close()
{
    check_open();
    // Only marks the window closed; closed() then reports true, which ends run_steps' loop or
    // passes run_dialog's check.
    d_.window_closed = true;
}

void Dialog::raise_close_event()
{
    check_open();
    // Sends DCGUI_EXIT through the dialog's event handling and does not mark the dialog closed
    // itself.
    DC_READGUIEVENT(DCGUI_EXIT, *d_.list);
}

std::string Dialog::caption(const std::string& name, int nth) const
{
    return d_.state[static_cast<std::size_t>(find(name, nth))].caption;
}

bool Dialog::enabled(const std::string& name, int nth) const
{
    return is_enabled(d_, find(name, nth));
}

bool Dialog::hidden(const std::string& name, int nth) const
{
    return is_hidden(d_, find(name, nth));
}

bool Dialog::exists(const std::string& name) const
{
    try {
        find(name, 1);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

ColorPair Dialog::colors(const std::string& name, int nth) const
{
    return d_.state[static_cast<std::size_t>(find(name, nth))].colors;
}

Font Dialog::font(const std::string& name, int nth) const
{
    return d_.state[static_cast<std::size_t>(find(name, nth))].font;
}

std::string Dialog::text(const std::string& field, int nth) const
{
    // Uses find_field, so naming a label gives the text of the edit field after it.
    return d_.state[static_cast<std::size_t>(find_field(field, nth))].text;
}

bool Dialog::checked(const std::string& name, int nth) const
{
    return d_.state[static_cast<std::size_t>(find(name, nth))].checked;
}

std::vector<std::string> Dialog::captions() const
{
    std::vector<std::string> out;
    for (std::size_t k = 0; k < d_.list->size(); ++k)
        if (!is_hidden(d_, static_cast<int>(k)) && !d_.state[k].caption.empty())
            out.push_back(d_.state[k].caption);
    return out;
}

} // namespace gui
