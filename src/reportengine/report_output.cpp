#include "reportengine/report_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include "platform/gui_qt/plugin_folders.h"
#include "reportengine/report_paint.h"
#include "reportengine/report_preview.h"
#include "runtime/file_rights.h"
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

bool screenless_platform(const QString& name)
{
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

// Whether the window system named by the environment can be reached, asked before the
// engine makes its own application: Qt ends the whole process when it cannot connect.
bool display_reachable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty())
        return x11 || wayland;
    if (platform == QLatin1String("xcb"))
        return x11;
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    return !screenless_platform(platform);
#else
    return true;
#endif
}

// Whether a window the engine opens (preview, print dialog, message box) is seen by
// someone who can close it. The engine's own application (a host without windows, as a
// scripted run) on a platform without a screen has nobody to answer it; a host that made
// its application drives its windows itself.
bool windows_seen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return !own_application() || !screenless_platform(QGuiApplication::platformName());
}

// The path itself when no file is there, else the first free one with "-2", "-3" ...
// before the extension: two PDFs of one run never write over each other.
std::string free_pdf_path(const std::filesystem::path& p)
{
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
        return p.string();
    for (int n = 2;; ++n) {
        const std::filesystem::path next =
            p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string());
        if (!std::filesystem::exists(next, ec))
            return next.string();
    }
}

// The error of a PDF path whose folder is not there, the folder named in it; "" when it
// is there (matched without regard to case, as every file name of the system) or when
// the path names none (the current folder).
std::string pdf_folder_error(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        return "";
    const std::filesystem::path found = rt::resolve_path(folder.string());
    std::error_code ec;
    if (!found.empty() && std::filesystem::is_directory(found, ec))
        return "";
    return "PDF nije upisan, nema foldera: " + folder.string();
}

// Whether the headless switch names a place that takes its PDFs: a PDF file whose folder
// is there, or a folder that is there.
bool headless_target_usable(const std::string& setting)
{
    const std::filesystem::path p(setting);
    const std::string ext = p.extension().string();
    if (ext == ".pdf" || ext == ".PDF")
        return pdf_folder_error(setting).empty();
    return pdf_folder_error((p / "report.pdf").string()).empty();
}

const char* const kNoDisplayPreview = "Nema ekrana: izveštaj se ne može prikazati";
const char* const kNoDisplayPrint = "Nema ekrana: dijalog za štampu se ne može prikazati";

} // namespace

void report_failure(const std::string& error)
{
    engine_error(error);
    // A headless run goes on unattended; one whose switch names a place that takes no
    // PDF writes nothing at all, so that is said like in a run with windows.
    const std::string headless = headless_setting();
    if (!headless.empty() && headless_target_usable(headless))
        return;
    if (windows_seen())
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Izveštaj"), QString::fromStdString(error));
    else
        std::fprintf(stderr, "KORENDIR9: %s\n", error.c_str());
}

bool can_show_windows() { return windows_seen(); }

void ensure_application()
{
    if (QCoreApplication::instance())
        return;
    if (!headless_setting().empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a reachable display the application is made on the offscreen platform: the
    // PDF outputs still work, the windows are refused (windows_seen).
    // Qt takes the options it knows out of the list: it is filled again for every new
    // application and lives as long as the application.
    static char name[] = "KORENDIR9";
    static char option[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[4];
    static int argc;
    argv[0] = name;
    argv[1] = option;
    argv[2] = offscreen;
    argv[3] = nullptr;
    argc = 3;
    if (display_reachable()) {
        argv[1] = nullptr;
        argc = 1;
    }
    // Qt's plugins from its own folders only, as in the programs (a new application object
    // takes the program folder into its plugin folders again).
    gui_qt::choose_plugin_folders();
    own_application() = std::make_unique<QApplication>(argc, argv);
    gui_qt::forget_program_plugin_folder();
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
    if (ext == ".pdf" || ext == ".PDF")
        return free_pdf_path(p.parent_path() / (p.stem().string() + suffix + ext));
    const std::string base = pr.name.empty() ? "report" : pr.name;
    return free_pdf_path(p / (base + suffix + ".pdf"));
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
    error = pdf_folder_error(path);
    if (!error.empty())
        return false;
    // Written under a new name of its own beside the target and renamed over it: nothing
    // put at the PDF's name (a link to another file) is written through. A new PDF has a new
    // file's rights of its folder; one written over keeps the old one's.
    std::filesystem::path temp;
    const int fd = rt::make_temporary_beside(path, temp, 0600);
    if (fd < 0) {
        error = "PDF nije upisan: " + rt::last_error();   // names the file not made, or the link refused
        return false;
    }
    if (!rt::keep_rights_of(path, fd))
        rt::give_new_file_rights(fd, rt::new_file_rights(std::filesystem::path(path).parent_path()));
    bool printed = false;
    {
        QFile file;
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            QPdfWriter writer(&file);
            writer.setResolution(300);
            writer.setCreator(QStringLiteral("KUPON"));
            writer.setTitle(QString::fromStdString(pr.title));
            apply_page_layout(pr, writer);
            printed = print_on_device(pr, writer, error);
        } else {
            ::close(fd);
            error = "PDF nije upisan: " + path;
        }
    }
    std::error_code ec;
    if (!printed || std::filesystem::file_size(temp, ec) == 0 || ec) {
        if (error.empty())
            error = "PDF nije upisan: " + path;
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "PDF nije upisan: " + path + " (" + std::strerror(errno) + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool preview_report(const PreparedReport& pr, const std::string& title, std::string& error)
{
    if (!windows_seen()) {
        error = kNoDisplayPreview;
        return false;
    }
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
    fit_preview(dialog);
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
        error = pdf_folder_error(headless);
        if (!error.empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(headless));
    } else {
        if (settings.show_dialog && !windows_seen()) {
            error = kNoDisplayPrint;
            return false;
        }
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
