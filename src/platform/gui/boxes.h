#pragma once
// The message, question, input, password, wait and progress boxes of the base
// libraries, as the GUI pack's backends show them. The base libraries build a Box
// and call show_box; the Qt backend shows a window, the scripted backend records
// the box and answers it from the test's script.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/element.h"

namespace gui {

enum class BoxKind {
    RuntimeMessage,    // the runtime's own box (before the libraries are up): OK, error icon
    Error,             // C__GRESKA, C_GRESKA
    Info,              // C__PORUKA, C_PORUKA
    Question,          // C__NEDA: yes/no
    ReadOnlyText,      // C__PROCITAJ
    Alert,             // ALERTBOX: buttons, answer = pressed button number, 0 = closed
    TableNotAvailable, // S_NET
    Stop,              // STOP
    Password,          // C__SIFRA: masked input
    Input,             // text input boxes (EUPIS0, ZADAJ_TEKST ...)
    WaitOpen,          // EC_P: non-modal, returns at once
    WaitClose,         // EC_K
    ProgressOpen,      // PROGRES1 (total in Box::total)
    ProgressStep,      // PROGRES2 (step in Box::step)
    ProgressClose,     // PROGRES3
    BusyWait,          // a wait for what another program holds (show_wait_box): modal, gives up
};

struct Box {
    BoxKind kind = BoxKind::Info;
    std::vector<std::string> lines{};    // the text, already split at ";" / CR / CRLF
    std::string title{};
    std::string style{};           // "G3", "G1", "A", "A1", "V", "VV", "H" ...
    std::vector<std::string> buttons{};  // Alert
    int default_button = 0;        // Alert: the button Enter presses (1-based); 0 or out of range: none
    std::string initial_text{};    // Input
    std::size_t width = 0;         // Input: the most characters the entry takes (0: no limit)
    bool masked = false;           // Password / Input
    Font font{};                   // ReadOnlyText: the text's font (empty: a fixed-width one)
    long total = 0;                // ProgressOpen
    long step = 0;                 // ProgressStep
    // Input / Password: the box's "TASTATURA" button runs this and the box stays open for
    // the typing (the on-screen keyboard); empty: no such button.
    std::function<void()> keyboard{};
};

struct BoxAnswer {
    int button = 0;                // Alert: 1-based button, 0 when closed; Question: 1 yes, 0 no
    bool yes = false;              // Question
    bool cancelled = false; // Input / Password closed without OK
    std::string text{};            // Input / Password
};

// The answer to a box that asks nothing (a message, a notice): taken note of.
BoxAnswer acknowledged();

// Shows a box through the installed backend (see backend.h).
BoxAnswer show_box(const Box& box);

// Shows a wait box (BusyWait: its title, its lines) and calls `poll` every short pause while it
// stands, the windows going on meanwhile, until `poll` answers true (the wait is over): true
// then. false at once when the operator gives up (the box's button, Esc or its window's close
// button); `poll` is not called again.
bool show_wait_box(const Box& box, const std::function<bool()>& poll);

// The wait box of the runtime's waits for what another program holds (rt::wait_while_busy):
// what is awaited (a table's file name and description), that this program goes on by itself,
// and its button ODUSTANI.
inline constexpr const char* kBusyWaitTitle = "ČEKANJE NA TABELU";
Box busy_wait_box(const std::string& what);

// Splits a message text at ";" and at CR, LF and CRLF.
std::vector<std::string> split_message(const std::string& text);

} // namespace gui
