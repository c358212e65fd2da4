#pragma once

#include <QString>
#include <memory>

namespace platform {

// A named look (light, dark, vibrant); windows and views may carry one, and
// drawing happens under the process's current drawing appearance.
class Appearance {
public:
    static const QString NameAqua;
    static const QString NameDarkAqua;
    static const QString NameVibrantLight;
    static const QString NameVibrantDark;

    // Nothing for a name that is not one of the four.
    static std::shared_ptr<Appearance> appearanceNamed(const QString& name);
    // The one drawing is done under; while none is set, the system's.
    static std::shared_ptr<Appearance> currentDrawingAppearance();
    static void setCurrentDrawingAppearance(const std::shared_ptr<Appearance>& appearance);
    // The desktop's own look as the host last reported it; none without a host.
    static std::shared_ptr<Appearance> systemAppearance();
    static void setSystemAppearance(const std::shared_ptr<Appearance>& appearance);

    explicit Appearance(const QString& name) : name_(name) {}
    QString name() const { return name_; }
    bool isDark() const { return name_ == NameDarkAqua || name_ == NameVibrantDark; }

private:
    QString name_;
};

}  // namespace platform
