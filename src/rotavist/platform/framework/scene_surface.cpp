/*
 * Holds a surface's size, colour and picture behind four names, with the position in the name
 * table choosing the case to run. Reads build a Value from the field; writes convert first, store,
 * and finish in wrote, which counts them and notifies on a difference. The JSON view asks the
 * picture to describe itself where it can.
 */
#include "rotavist/platform/framework/scene_surface.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/property_values.h"

#include <array>
#include <string_view>

namespace rotavist::platform {

nlohmann::json describePicture(const std::shared_ptr<AutomationObject>& picture) {
    if (!picture)
        return nullptr;
    if (const auto* object = dynamic_cast<const SceneObject*>(picture.get()))
        return object->describe();
    return picture->typeName();
}

namespace {

// No placement block comes first here, so positions start at 0 and must follow the order of the
// names below.
enum SurfaceMember : MemberIndex { kWidth, kHeight, kBackColor, kPicture, kSurfaceMemberCount };

constexpr std::array<std::string_view, kSurfaceMemberCount> kSurfaceMembers = {
    "Width", "Height", "BackColor", "Picture"};

} // namespace

SceneSurface::SceneSurface() : SceneObject(kSurfaceMembers) {}

Value SceneSurface::getByName(std::string_view name, const std::vector<Value>&) {
    switch (memberIndex(name)) {
    case kWidth:
        // The size is stored as a float, so a written 1530.3 reads back as 1530.300048828125.
        return Value(static_cast<double>(m_width));
    case kHeight:
        return Value(static_cast<double>(m_height));
    case kBackColor:
        return Value(m_backColor);
    case kPicture:
        return Value::object(m_picture);
    default:
        throwMemberMissing(name);
    }
}

void SceneSurface::putByName(std::string_view name, const Value& value, const std::vector<Value>&) {
    const MemberIndex member = memberIndex(name);
    bool differs = false;
    switch (member) {
    case kWidth:
    case kHeight: {
        float& size = member == kWidth ? m_width : m_height;
        differs = assignChanged(size, toTwips(value, true));
        break;
    }
    case kBackColor: {
        differs = assignChanged(m_backColor, toColour(value));
        break;
    }
    case kPicture: {
        // The new reference is settled before m_picture is touched, so a type mismatch keeps the
        // old picture. An empty value leaves next null, which removes it.
        std::shared_ptr<AutomationObject> next;
        if (value.isObject())
            next = value.object();
        else if (!value.isEmpty())
            throw standardFailure(err::kTypeMismatch);
        // Identity is compared, not content: a different object with the same image counts as a
        // change. The test must precede the move, which empties next.
        differs = next != m_picture;
        m_picture = std::move(next);
        break;
    }
    default:
        throwMemberMissing(name);
    }
    wrote(member, differs);
}

nlohmann::json SceneSurface::describe() const {
    // jsonSingle drops the digits that widening a float would add.
    return {{"width", jsonSingle(m_width)},
            {"height", jsonSingle(m_height)},
            {"backColor", m_backColor},
            {"picture", describePicture(m_picture)}};
}

} // namespace rotavist::platform
