// Linked into the README's embedding example by its test, and no part of it: once the first
// RotavistWidget has painted, writes its window to $ROTAVIST_FIRST_FRAME and quits the
// application; an example that shows nothing within 60 s ends with status 3.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint &&
            watched->inherits("rotavist::qt::RotavistWidget")) {
            m_seen = true;
            auto* window = static_cast<QWidget*>(watched)->window();
            QTimer::singleShot(0, window, [window] {
                const bool saved =
                    window->grab().save(qEnvironmentVariable("ROTAVIST_FIRST_FRAME"));
                QCoreApplication::exit(saved ? 0 : 4);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void watchForTheFirstFrame() {
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrame);
    QTimer::singleShot(60000, app, [] { std::_Exit(3); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstFrame)
