// Opens the articles register on the 22 demo articles in real Qt windows and saves
// pictures of the whole screen: the register window and the card of its first article.
// A timer plays the operator: it looks at the window on top and presses the next button.
//   registers_screens <output folder>
#include "app/process.h"
#include "platform/osnovkax/style.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/articles/articles_window.h"
#include "ticketcard/screens/screen_operator.h"

namespace {

void data_folder(const screenshots::fs::path& root)
{
    screenshots::fresh_data_folder(root);
    registers::articles::ARTIKLI_DBF();
    registers::articles::DEMO_LISTA_ARTIKALA();
    osnovkax::I2018(app::proc().program.style.base);
    app::proc().program.admin = true;
}

class Operator : public screenshots::Operator {
public:
    using screenshots::Operator::Operator;

private:
    void step(QWidget* w) override
    {
        const QString title = w->windowTitle();
        if (title.startsWith("LISTA ARTIKALA ZA KUPONE")) {
            if (!card_seen_) {
                shot("registers-articles.png");
                press(w, "IZMENI");
            } else {
                press(w, "EXIT");
            }
        } else if (title == "KARTICA ARTIKLA") {
            shot("registers-article-card.png");
            card_seen_ = true;
            press(w, "Exit");
        }
    }

    bool card_seen_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    return screenshots::run(argc, argv, "registers_screens", [](const screenshots::fs::path& out) {
        data_folder(out / "registers-data");
        Operator op(out);
        registers::articles::ARTIKLI___BROWSER(true);
    });
}
