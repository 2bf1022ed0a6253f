// The pack's process object and the choice of the backend in use.
#include "platform/gui/pack.h"

#include <ostream>

#include "platform/gui/script.h"
#include "runtime/errhandler.h"

namespace gui {

Pack::~Pack()
{
    file_script.reset();   // gives the script backend back while the rest still stands
}

Pack& pack()
{
    static Pack p;
    return p;
}

namespace {

// The runtime's own message box goes through the backend in use: OK, error icon.
void hook_runtime_msgbox()
{
    if (pack().msgbox_hooked)
        return;
    pack().msgbox_hooked = true;
    hook_busy_wait();
    rt::set_runtime_msgbox_handler([](const std::string& text, const std::string& title) {
        Box box;
        box.kind = BoxKind::RuntimeMessage;
        box.lines = split_message(text);
        box.title = title;
        show_box(box);
    });
}

} // namespace

void install_backend(std::unique_ptr<Backend> backend)
{
    hook_runtime_msgbox();
    pack().installed = std::move(backend);
}

void use_script_backend(Backend* backend)
{
    hook_runtime_msgbox();
    pack().script = backend;
}

bool gui_is_up()
{
    return pack().script != nullptr || pack().installed != nullptr;
}

Backend& current_backend()
{
    Pack& p = pack();
    if (p.script)
        return *p.script;
    if (p.installed)
        return *p.installed;
    if (!p.unscripted)
        p.unscripted = make_unscripted_backend();
    return *p.unscripted;
}

const std::vector<OpenDialog*>& open_dialogs()
{
    return pack().open;
}

OpenDialog* find_open_dialog(const GetList& list)
{
    const auto& open = pack().open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->list == &list && !(*it)->closed)
            return *it;
    return nullptr;
}

} // namespace gui
