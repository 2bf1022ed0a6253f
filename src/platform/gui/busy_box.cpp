// The box of a wait for what another program holds (rt::wait_while_busy), as the runtime's
// waits show it once the GUI pack is up.
#include "platform/gui/boxes.h"
#include "platform/gui/pack.h"
#include "runtime/busy_wait.h"

namespace gui {

Box busy_wait_box(const std::string& what)
{
    Box box;
    box.kind = BoxKind::BusyWait;
    box.title = kBusyWaitTitle;
    box.lines = {"Drugi program sada koristi:", what,
                 "Ovaj program čeka da je on oslobodi, pa nastavlja sam.", " ",
                 "ODUSTANI: ovaj posao se ne radi,", "a podaci ostaju kakvi jesu."};
    box.buttons = {"ODUSTANI"};
    return box;
}

void hook_busy_wait()
{
    rt::set_wait_presenter([](const std::string& what, const std::function<bool()>& poll) {
        return show_wait_box(busy_wait_box(what), poll);
    });
}

} // namespace gui
