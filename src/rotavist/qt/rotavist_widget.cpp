#include "rotavist/qt/rotavist_widget.h"

#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/qt/text_direction.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace rotavist::qt {

RotavistWidget::RotavistWidget(platform::LineHost& host, QWidget* parent)
    : RotavistWidget(host, Options{}, parent) {}

RotavistWidget::RotavistWidget(platform::LineHost& host, Options options, QWidget* parent)
    : QWidget(parent), m_host(host), m_painter(m_pictures),
      m_paintSchedule(*this, host.platform().loop()), m_modalMessages(options.modalMessages) {
    // Every pixel is painted from the scene: no background to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    installHooks(options);
    m_host.createControl();
    resize(controlPixelSize());
    // The band says how old the data are: it is looked at again now and then.
    auto* bandTimer = new QTimer(this);
    connect(bandTimer, &QTimer::timeout, this, [this] { update(statusBand()); });
    bandTimer->start(kStatusBandRefresh);
    m_constructed = true;
}

template <class Emission> void RotavistWidget::tell(Emission emission) {
    if (m_constructed && m_queued == 0) {
        emission();
        return;
    }
    // Once one waits, the later ones wait behind it: the host hears them in order.
    ++m_queued;
    QMetaObject::invokeMethod(
        this,
        [this, emission] {
            --m_queued;
            emission();
        },
        Qt::QueuedConnection);
}

RotavistWidget::~RotavistWidget() {
    m_host.destroyControl();
    m_host.scene().setChangeListener({});
    m_host.setFooterKeyHook({});
    m_host.platform().setWriteListener({});
    m_host.platform().setReportListener({});
    m_host.platform().setMessageBoxHook({});
    m_host.platform().setPictureLoader({});
}

void RotavistWidget::installHooks(const Options& options) {
    auto& platform = m_host.platform();
    platform.setMessageBoxHook(
        [this](const std::string& text, bool informative) { showMessage(text, informative); });
    platform.setPictureLoader([this](const std::string& path) -> std::shared_ptr<AutomationObject> {
        return m_pictures.load(path);
    });
    TwipsPerPixel tpp{options.twipsPerPixel, options.twipsPerPixel};
    if (!(options.twipsPerPixel > 0)) {
        const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        tpp = screen ? TwipsPerPixel{twipsPerPixelOf(screen->logicalDotsPerInchX()),
                                     twipsPerPixelOf(screen->logicalDotsPerInchY())}
                     : TwipsPerPixel{};
    }
    platform.setTwipsPerPixel(tpp.x, tpp.y);
    m_painter.setTwipsPerPixel(tpp);
    m_painter.setFontSubstitutes(platform.settings().fontSubstitutes);
    m_host.setFooterKeyHook([this](std::int16_t number) { emit footerKeyPressed(number); });
    platform.setReportListener([this](const platform::ErrorReport& report) {
        tell([this, report] {
            emit errorReported(report.number, QString::fromStdString(report.description),
                               QString::fromStdString(report.source),
                               QString::fromStdString(report.procedure));
        });
    });
    // A shift change publishes the shift, then the archive text: the second write ends it.
    platform.setWriteListener([this](const std::string& name) {
        const auto* control = m_host.control();
        if (name != names::kDateForArchive || control == nullptr)
            return;
        const int shift = control->state().AngewaehlteSchicht;
        const QString archive = QString::fromStdString(control->state().DateForArchive);
        tell([this, shift, archive] { emit shiftChanged(shift, archive); });
    });
    m_host.scene().setChangeListener(
        [this](const platform::Scene::Entry& entry) { onSceneChanged(entry); });
}

void RotavistWidget::showMessage(const std::string& text, bool informative) {
    const QString message = QString::fromStdString(text);
    if (!m_modalMessages) {
        tell([this, message, informative] { emit messageShown(message, informative); });
        return;
    }
    // Drawn over the panel, oldest first. The start-up's messages wait for the panel to be
    // shown; any later one holds the control until the operator confirms it.
    const int id = m_nextMessage++;
    m_messages.push_back({id, message, informative});
    update();
    if (!m_constructed || !isVisible())
        return;
    QEventLoop waiting;
    m_waiting[id] = &waiting;
    waiting.exec(QEventLoop::DialogExec);
    m_waiting.erase(id);
}

void RotavistWidget::dismissMessage() {
    if (m_messages.empty())
        return;
    const Message shown = m_messages.front();
    m_messages.pop_front();
    update();
    if (const auto waiting = m_waiting.find(shown.id); waiting != m_waiting.end())
        waiting->second->quit();
    tell([this, shown] { emit messageShown(shown.text, shown.informative); });
}

MessageLayout RotavistWidget::shownMessageLayout() const {
    if (m_messages.empty())
        return {};
    return messageLayout(
        controlPixelSize(),
        pickerRowHeight(m_host.context().resolution().resolutionClass, twipsPerPixel()));
}

QSize RotavistWidget::controlPixelSize() const {
    return m_painter.controlSize(m_host.scene());
}

void RotavistWidget::onSceneChanged(const platform::Scene::Entry& entry) {
    if (entry.isSurface()) {
        followControlSize();
        m_paintSchedule.request(rect());
        return;
    }
    const auto [before, now] = m_painter.objectChanged(m_host.scene(), entry);
    // An object that moved or shrank leaves pixels behind that need painting too.
    m_paintSchedule.request(now.united(before));
    if (entry.kind == ChildKind::Component) {
        const auto* host = static_cast<const platform::ComponentHost*>(entry.object.get());
        auto* picker = dynamic_cast<platform::ShiftSelectComponent*>(host->component().get());
        if (picker != nullptr) {
            // Offered: shown and active; the component lists its entries when made active.
            const bool offered = host->placement().visible && picker->active();
            if (offered && !m_pickerShown) {
                layoutPicker(now);
                pickerOpened(*picker);
            }
            m_pickerShown = offered;
            m_listPress = {};
            // The panel is the host's, larger than the place the control gave it.
            m_paintSchedule.request(rect());
        }
    }
}

void RotavistWidget::followControlSize() {
    const QSize control = controlPixelSize();
    if (control != size() && !control.isEmpty())
        resize(control);
}

void RotavistWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window system's own show events (after the first showing, on every restore from
    // minimised) are no showing of the control: each showing starts a new shift view.
    if (event->spontaneous())
        return;
    m_host.show();
}

void RotavistWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize control = controlPixelSize();
    if (event->size() == control)
        return;
    const auto tpp = twipsPerPixel();
    m_host.resize(event->size().width() * static_cast<double>(tpp.x),
                  event->size().height() * static_cast<double>(tpp.y));
    // The control keeps the size of its resolution class; the widget follows it.
    followControlSize();
}

void RotavistWidget::paintFrame(QPainter& painter, const QRect& dirty) {
    m_painter.setPickerView(m_pickerView);
    m_painter.paint(painter, m_host.scene(), dirty);
    const QRect band = statusBand();
    if (band.intersects(dirty) && shownPicker() == nullptr && m_messages.empty())
        m_statusPainter.paint(
            painter, band,
            QString::fromStdString(m_statusBand.text(platform::StatusBand::Clock::now())),
            readsRightToLeft(m_host));
    if (!m_messages.empty()) {
        const MessageLayout layout = shownMessageLayout();
        // The rows' text size of the shift selection.
        const double textPixels = layout.title.height() * 0.5;
        m_messagePainter.paint(painter, QRect(QPoint(0, 0), controlPixelSize()), layout,
                               QGuiApplication::applicationDisplayName(), m_messages.front().text,
                               QStringLiteral("OK"), textPixels, twipsPerPixel(),
                               readsRightToLeft(m_host));
    }
}

QRect RotavistWidget::statusBand() const {
    if (!m_statusBand.shown())
        return {};
    for (const auto* site : headerSites()) {
        const auto& header = static_cast<const platform::HeaderComponent&>(*site->component());
        if (site->placement().visible)
            return statusBandRect(pixelRect(site->placement(), twipsPerPixel()),
                                  static_cast<int>(header.languages().languages().size()),
                                  twipsPerPixel());
    }
    return {};
}

const std::vector<const platform::ComponentHost*>& RotavistWidget::headerSites() const {
    // Asked on every paint; a component's kind never changes.
    const auto& scene = m_host.scene();
    if (m_headerSitesVersion == scene.childrenVersion())
        return m_headerSites;
    const auto& objects = scene.objects();
    m_headerSites.clear();
    for (const auto& entry : objects) {
        if (entry.kind != ChildKind::Component)
            continue;
        const auto* site = static_cast<const platform::ComponentHost*>(entry.object.get());
        if (dynamic_cast<const platform::HeaderComponent*>(site->component().get()) != nullptr)
            m_headerSites.push_back(site);
    }
    m_headerSitesVersion = scene.childrenVersion();
    return m_headerSites;
}

void RotavistWidget::paintEvent(QPaintEvent* event) {
    m_paintSchedule.painted();
    QPainter painter(this);
    // Qt clips the painter to the region already; within its bounding rectangle every pixel
    // is painted as a whole frame would paint it.
    paintFrame(painter, event->region().boundingRect());
}

QImage RotavistWidget::renderFrame() {
    QImage frame(controlPixelSize(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    m_painter.forgetObjects();
    paintFrame(painter, frame.rect());
    return frame;
}

} // namespace rotavist::qt
