#pragma once

namespace pelorin {

// The desktop's own request for less motion.
class SystemMotion {
public:
    virtual ~SystemMotion() = default;
    virtual bool reduceMotion() const = 0;
};

// GNOME's "enable-animations" setting, read once through gsettings; off when it cannot be read
// (another desktop, no gsettings, no such schema).
class GnomeSystemMotion final : public SystemMotion {
public:
    GnomeSystemMotion();
    bool reduceMotion() const override { return reduce_; }

private:
    bool reduce_ = false;
};

} // namespace pelorin
