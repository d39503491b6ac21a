// Which way the line's texts read now, and how a value written left to right (a time, a date,
// a number, a Latin name) keeps its order inside right-to-left text. Shared by the panel and
// the report so both lay out a language alike.
#pragma once

#include <QString>

namespace rotavist::platform {
class LineHost;
}

namespace rotavist::qt {

// platform/line/text_direction.h's rule, for Qt's texts.
bool readsRightToLeft(bool arabicLayout, const QString& languageName);
// The same of the line's control and current language.
bool readsRightToLeft(platform::LineHost& host);

// The value isolated left to right when it holds no right-to-left letter and the text around
// it reads right to left; otherwise as it is.
QString keptInOrder(const QString& value, bool rightToLeft);

// A text of fields joined by a separator, each field kept in order, so that right to left the
// fields follow one another from the right while each reads as written.
QString fieldsKeptInOrder(const QString& text, const QString& separator, bool rightToLeft);

} // namespace rotavist::qt
