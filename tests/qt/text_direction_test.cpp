// A row of fields in right-to-left text: the fields follow one another from the right, while
// the digits of each (a date, the times, a signed shift number) keep the order they are
// written in, as Qt's own bidirectional layout places them.
#include "qt_test_support.h"

#include "rotavist/qt/text_direction.h"

#include <QTextLayout>

#include <gtest/gtest.h>

namespace rotavist::qt::testing {
namespace {

// The x of a character's left edge when the text is laid out right to left.
class RightToLeftLine {
public:
    explicit RightToLeftLine(const QString& text) : m_layout(text, QFont("DejaVu Sans", 20)) {
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }
    double leftOf(int position) const {
        const double a = m_line.cursorToX(position);
        const double b = m_line.cursorToX(position + 1);
        return std::min(a, b);
    }

private:
    QTextLayout m_layout;
    QTextLine m_line;
};

TEST(FieldsKeptInOrder, EachFieldReadsAsWrittenWhileTheFieldsRunFromTheRight) {
    application();
    const QString dot = QStringLiteral(" \u00B7 ");
    const QString row = QStringLiteral("-1 \u00B7 21.12.2026 \u00B7 22:00\u201306:00");
    const QString shown = fieldsKeptInOrder(row, dot, true);
    const RightToLeftLine line(shown);
    const auto at = [&](const QString& part) { return line.leftOf(shown.indexOf(part)); };
    EXPECT_LT(at("22:00"), at("06:00")) << "the times keep their order";
    EXPECT_LT(at("-1"), at("1 \u00B7")) << "the sign stays before its digit";
    EXPECT_GT(at("-1"), at("21.12"));
    EXPECT_GT(at("21.12"), at("22:00")) << "the first field stands at the right";

    EXPECT_EQ(fieldsKeptInOrder(row, dot, false), row) << "left to right nothing changes";
    const QString arabic = QStringLiteral("\u0648\u0631\u062F\u064A\u0629 1");
    EXPECT_EQ(keptInOrder(arabic, true), arabic) << "right-to-left text needs no isolate";
    EXPECT_EQ(keptInOrder(QString(), true), QString());
}

} // namespace
} // namespace rotavist::qt::testing
