#include "reportengine/report_output.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include "reportengine/report_paint.h"
#include "runtime/files.h"

namespace reportengine {

namespace {

std::unique_ptr<QApplication>& own_application()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

std::string headless_setting()
{
    const char* v = std::getenv("KUPON_REPORT_HEADLESS");
    return v ? std::string(v) : std::string();
}

bool print_on_device(const PreparedReport& pr, QPagedPaintDevice& device, std::string& error)
{
    return paint_report(pr, device, error) > 0;
}

} // namespace

void report_failure(const std::string& error)
{
    engine_error(error);
    if (headless_setting().empty())
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Izveštaj"), QString::fromStdString(error));
}

void ensure_application()
{
    if (QCoreApplication::instance())
        return;
    if (!headless_setting().empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KORENDIR9";
    static char* argv[] = {name, nullptr};
    own_application() = std::make_unique<QApplication>(argc, argv);
}

void release_application()
{
    own_application().reset();
}

std::string headless_pdf_path(const PreparedReport& pr, const std::string& suffix)
{
    const std::string setting = headless_setting();
    if (setting.empty())
        return "";
    std::filesystem::path p(setting);
    const std::string ext = p.extension().string();
    if (ext == ".pdf" || ext == ".PDF") {
        if (suffix.empty())
            return setting;
        return (p.parent_path() / (p.stem().string() + suffix + ext)).string();
    }
    const std::string base = pr.name.empty() ? "report" : pr.name;
    return (p / (base + suffix + ".pdf")).string();
}

bool write_pdf(const PreparedReport& pr, const std::string& given_path, std::string& error)
{
    if (given_path.empty()) {
        error = "PDF: nije zadat naziv fajla";
        return false;
    }
    // Folder names are matched without regard to case, as every file name of the system.
    const std::string path = rt::resolve_path(given_path).string();
    if (path.empty()) {
        error = "PDF: putanja nije dostupna: " + given_path;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "PDF: nema foldera " + folder.string();
        return false;
    }
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("KUPON"));
        writer.setTitle(QString::fromStdString(pr.title));
        apply_page_layout(pr, writer);
        if (!print_on_device(pr, writer, error))
            return false;
    }
    const QFileInfo written(QString::fromStdString(path));
    if (!written.isFile() || written.size() == 0) {
        error = "PDF nije upisan: " + path;
        return false;
    }
    return true;
}

bool preview_report(const PreparedReport& pr, const std::string& title, std::string& error)
{
    QPrinter printer(QPrinter::HighResolution);
    apply_page_layout(pr, printer);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QString::fromStdString(title));
    std::string paint_error;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        print_on_device(pr, *p, paint_error);
    });
    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("Snimi kao PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&] {
            const QString file = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Snimi PDF"),
                                                              QString::fromStdString(pr.name + ".pdf"),
                                                              QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            std::string pdf_error;
            if (!write_pdf(pr, file.toStdString(), pdf_error))
                QMessageBox::warning(&dialog, QStringLiteral("PDF"), QString::fromStdString(pdf_error));
        });
    }
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    if (!paint_error.empty()) {
        error = paint_error;
        return false;
    }
    return true;
}

bool print_report(const PreparedReport& pr, const PrintSettings& settings, std::string& error)
{
    QPrinter printer(QPrinter::HighResolution);
    const std::string headless = headless_pdf_path(pr, "-print");
    if (!headless.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(headless));
    } else {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            error = "Nema instaliranog štampača";
            return false;
        }
        if (!settings.printer.empty() && settings.printer != "default")
            printer.setPrinterName(QString::fromStdString(settings.printer));
    }
    apply_page_layout(pr, printer);
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setCollateCopies(settings.collate);
    printer.setPageOrder(settings.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    if (headless.empty() && settings.show_dialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted) {
            error.clear();
            return false;
        }
    }
    if (!printer.isValid()) {
        error = "Štampač nije ispravan: " + printer.printerName().toStdString();
        return false;
    }
    return print_on_device(pr, printer, error);
}

} // namespace reportengine
