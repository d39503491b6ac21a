// The README's embedding example: the widget in one's own application, with the HMI's own
// process-variable server and data-acquisition objects in place of the line's files.
#include "qt_test_support.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/rotavist_widget.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/line/line_host.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace rotavist::qt {
namespace {

// An HMI's server: here a map; a real one talks to the process-variable server.
class HmiVariables : public VariableServer {
public:
    void WriteVariable(const std::string& name, const Value& value) override {
        m_values[name] = value;
    }
    Value ReadVariable(const std::string& name) override {
        const auto found = m_values.find(name);
        if (found == m_values.end())
            throw Failure(5, "Variable '" + name + "' is unknown", "HmiVariables");
        return found->second;
    }
    std::map<std::string, Value> m_values{{"Ch-1.intern<.aktuelle_maschine>", Value(1)},
                                          {"parameter<.maschinenbez_1>", Value("M1")}};
};

// A data logger's feed: serves one fixed record and announces it once.
class LoggerFeed : public DataAcquisitionObject {
public:
    LoggerFeed(std::shared_ptr<DataAcquisitionSink> sink, platform::EventLoop& loop)
        : m_sink(std::move(sink)), m_loop(loop) {}
    void Open(const std::string& link, std::int32_t, std::int32_t) override {
        m_production = link.ends_with(record::kProductionRanges);
        m_loop.post([this] { m_sink->OnNewData(); });
    }
    void Close() override {}
    void ReadRange(std::int32_t, Value& data, std::int32_t, std::int32_t, std::int32_t) override {
        if (!m_production)
            throw Failure(5, "no shift data in this feed", "LoggerFeed");
        data = Value::array(record::kLastColumn + 1, record::kRecordRows);
        data.set(0, 0, Value("fast"));
        data.set(1, 0, Value::date(1.0 / 24));
    }

private:
    std::shared_ptr<DataAcquisitionSink> m_sink;
    platform::EventLoop& m_loop;
    bool m_production = false;
};

TEST(Embedding, TheWidgetRunsOnTheHmisOwnServices) {
    testing::application();
    testing::TempLine line;

    QtEventLoop loop;
    platform::LineHost host({line.path(), {}}, loop);
    auto variables = std::make_shared<HmiVariables>();
    host.platform().setVariableServer(variables);
    host.platform().setAcquisitionFactory([&loop](std::shared_ptr<DataAcquisitionSink> sink) {
        return std::make_shared<LoggerFeed>(std::move(sink), loop);
    });
    RotavistWidget view(host);
    view.show();
    loop.runUntilIdle();

    EXPECT_EQ(variables->m_values["Ch-1.intern<.ocxname>"].toText(), "Rotavist");
    const auto objects = host.describe()["objects"];
    EXPECT_EQ(objects["DrehBeschriftung(1)"]["caption"], "fast");
    EXPECT_EQ(objects["DrehGesammt"]["caption"], "01:00:00");
}

} // namespace
} // namespace rotavist::qt
