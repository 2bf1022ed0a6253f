// make_manual_pdf: writes the program's help document (KUPON1.PDF of the program folder)
// from the manual's own text, the headings in bold, in DejaVu Sans Mono (embedded).
// The build runs it, so every program folder it lays out has the document of its text.
//
//   make_manual_pdf FILE.PDF
//
// The document is written beside FILE.PDF under a temporary name and put in its place
// only when whole: a failed run leaves the document that was there.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "manual/manual.h"
#include "manual/manual_pages.h"

namespace {

const char* const kFamily = "DejaVu Sans Mono";
constexpr double kPointSize = 9.0;

int fail(const std::string& message)
{
    std::cerr << "make_manual_pdf: " << message << std::endl;
    return 1;
}

QString text_of(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

bool write_document(const std::filesystem::path& file, std::string& error)
{
    QPdfWriter writer(QString::fromStdString(file.string()));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("KUPON"));
    writer.setTitle(QString::fromUtf8(manual::kManualTitle));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "PDF ne može da se otvori za upis: " + file.string();
        return false;
    }
    QFont plain(QString::fromLatin1(kFamily));
    plain.setPointSizeF(kPointSize);
    plain.setStyleHint(QFont::Monospace);
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetricsF metrics(plain, &writer);
    const double step = metrics.lineSpacing();
    // The painter's origin is the top left corner inside the margins.
    const QSizeF area = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    // The page's last two lines hold its number.
    const int per_page = static_cast<int>(area.height() / step) - 2;
    const std::vector<std::vector<manual::ManualLine>> pages = manual::manual_pages(per_page);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0 && !writer.newPage()) {
            error = "nova strana PDF-a nije dodata";
            return false;
        }
        double y = metrics.ascent();
        for (const manual::ManualLine& line : pages[p]) {
            painter.setFont(line.kind == manual::LineKind::Text ? plain : bold);
            painter.drawText(QPointF(0, y), text_of(line.text));
            y += step;
        }
        painter.setFont(plain);
        const QString number = QStringLiteral("Strana %1 od %2").arg(p + 1).arg(pages.size());
        painter.drawText(QPointF(area.width() - metrics.horizontalAdvance(number), area.height() - metrics.descent()),
                         number);
    }
    if (!painter.end()) {
        error = "PDF nije završen: " + file.string();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("upotreba: make_manual_pdf FAJL.PDF");
    const std::filesystem::path target(argv[1]);
    // Never a window: the build runs this without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFamily)))
        return fail(std::string("nema fonta ") + kFamily + " (paket fonts-dejavu-core)");

    std::filesystem::path partial = target;
    partial += ".novi";
    std::string error;
    std::error_code ec;
    if (!write_document(partial, error)) {
        std::filesystem::remove(partial, ec);
        return fail(error);
    }
    if (std::filesystem::file_size(partial, ec) == 0 || ec) {
        std::filesystem::remove(partial, ec);
        return fail("PDF nije upisan: " + target.string());
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return fail("PDF nije stavljen na mesto " + target.string() + ": " + ec.message());
    }
    return 0;
}
