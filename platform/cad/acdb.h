// Object identifiers of the drawing database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Names one object of the host's drawing. A value type: ids are compared,
// hashed and copied freely; the null id names nothing. The host hands out the
// numbers (never 0) and keeps what they name.
class AcDbObjectId {
public:
    static const AcDbObjectId kNull;

    constexpr AcDbObjectId() = default;

    bool isNull() const { return mId == 0; }
    void setNull() { mId = 0; }

    // The id as a plain number, and back; 0 is the null id.
    std::int64_t asOldId() const { return mId; }
    AcDbObjectId& setFromOldId(std::int64_t id) {
        mId = id;
        return *this;
    }
    static AcDbObjectId fromOldId(std::int64_t id) { return AcDbObjectId().setFromOldId(id); }

    friend bool operator==(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId == b.mId; }
    friend bool operator!=(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId != b.mId; }
    friend bool operator<(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId < b.mId; }
    friend bool operator>(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId > b.mId; }
    friend bool operator<=(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId <= b.mId; }
    friend bool operator>=(const AcDbObjectId& a, const AcDbObjectId& b) { return a.mId >= b.mId; }

private:
    std::int64_t mId = 0;
};

inline const AcDbObjectId AcDbObjectId::kNull{};

template <>
struct std::hash<AcDbObjectId> {
    size_t operator()(const AcDbObjectId& id) const noexcept {
        return std::hash<std::int64_t>()(id.asOldId());
    }
};
