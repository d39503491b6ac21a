/*
 * Wraps left-to-right values in Unicode isolates so that they keep their order inside
 * right-to-left text, and leaves the question of direction to the platform layer.
 */
#include "rotavist/qt/text_direction.h"

#include "rotavist/platform/line/text_direction.h"

#include <QStringList>

namespace rotavist::qt {

namespace {

constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopIsolate(0x2069);

} // namespace

bool readsRightToLeft(bool arabicLayout, const QString& languageName) {
    return platform::readsRightToLeft(arabicLayout, languageName.toStdString());
}

bool readsRightToLeft(platform::LineHost& host) {
    return platform::readsRightToLeft(host);
}

QString keptInOrder(const QString& value, bool rightToLeft) {
    if (!rightToLeft || value.isEmpty() || value.isRightToLeft())
        return value;
    return kLeftToRightIsolate + value + kPopIsolate;
}

QString fieldsKeptInOrder(const QString& text, const QString& separator, bool rightToLeft) {
    if (!rightToLeft)
        return text;
    // Splitting first leaves the separators outside the isolates, free to follow the surrounding
    // direction; empty fields stay empty and keep their place.
    QStringList fields = text.split(separator);
    for (QString& field : fields)
        field = keptInOrder(field, true);
    return fields.join(separator);
}

} // namespace rotavist::qt
