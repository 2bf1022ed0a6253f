// A library that says to be a Qt platform plugin ("offscreen", "kuponfake") and, when it is
// loaded, makes the file named by KUPON_FAKE_PLUGIN_MARKER: the tests plant it as another
// user's plugin and look whether a program ran its code. It is no working platform.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include <QObject>
#include <QtPlugin>

namespace {

__attribute__((constructor)) void note_loaded()
{
    const char* marker = std::getenv("KUPON_FAKE_PLUGIN_MARKER");
    if (!marker || !*marker)
        return;
    const int fd = ::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

class FakePlatformPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "fake_platform_plugin.json")
};

#include "fake_platform_plugin.moc"
