#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

namespace qemi {

// The program's named colours.
class AppColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor appPrimaryColor MEMBER appPrimaryColor CONSTANT)
    Q_PROPERTY(QColor appPrimaryDeepColor MEMBER appPrimaryDeepColor CONSTANT)
    Q_PROPERTY(QColor appRedColor MEMBER appRedColor CONSTANT)
    Q_PROPERTY(QColor appLightGreyColor MEMBER appLightGreyColor CONSTANT)
    Q_PROPERTY(QColor appBackgroundColor MEMBER appBackgroundColor CONSTANT)
    Q_PROPERTY(QColor subHeadingColor MEMBER subHeadingColor CONSTANT)
    Q_PROPERTY(QColor composeMsgTextFieldBorderColor MEMBER composeMsgTextFieldBorderColor CONSTANT)
    Q_PROPERTY(QColor assignmentRedColor MEMBER assignmentRedColor CONSTANT)
    Q_PROPERTY(QColor assignmentGreyColor MEMBER assignmentGreyColor CONSTANT)
    Q_PROPERTY(QColor assignmentBlueColor MEMBER assignmentBlueColor CONSTANT)
    Q_PROPERTY(QColor assignmentGreenColor MEMBER assignmentGreenColor CONSTANT)
    Q_PROPERTY(QColor purple MEMBER purple CONSTANT)
public:
    using QObject::QObject;

    static constexpr QRgb kAppPrimaryColor = 0xFF25314C;
    static constexpr QRgb kAppPrimaryDeepColor = 0xFF280060;
    static constexpr QRgb kAppRedColor = 0xFFCC2129;
    static constexpr QRgb kAppLightGreyColor = 0xFFA5A5A5;
    static constexpr QRgb kAppBackgroundColor = 0xFFF6F1FE;
    static constexpr QRgb kSubHeadingColor = 0xFF232360;
    static constexpr QRgb kComposeMsgTextFieldBorderColor = 0xFFE2F0F0;
    static constexpr QRgb kAssignmentRedColor = 0xFFF44336;
    static constexpr QRgb kAssignmentGreyColor = 0xFFEFEFEF;
    static constexpr QRgb kAssignmentBlueColor = 0xFF1EA7FF;
    static constexpr QRgb kAssignmentGreenColor = 0xFF127700;
    static constexpr QRgb kPurple = 0xFF9C27B0;

    QColor appPrimaryColor{QColor::fromRgba(kAppPrimaryColor)};
    QColor appPrimaryDeepColor{QColor::fromRgba(kAppPrimaryDeepColor)};
    QColor appRedColor{QColor::fromRgba(kAppRedColor)};
    QColor appLightGreyColor{QColor::fromRgba(kAppLightGreyColor)};
    QColor appBackgroundColor{QColor::fromRgba(kAppBackgroundColor)};
    QColor subHeadingColor{QColor::fromRgba(kSubHeadingColor)};
    QColor composeMsgTextFieldBorderColor{QColor::fromRgba(kComposeMsgTextFieldBorderColor)};
    QColor assignmentRedColor{QColor::fromRgba(kAssignmentRedColor)};
    QColor assignmentGreyColor{QColor::fromRgba(kAssignmentGreyColor)};
    QColor assignmentBlueColor{QColor::fromRgba(kAssignmentBlueColor)};
    QColor assignmentGreenColor{QColor::fromRgba(kAssignmentGreenColor)};
    QColor purple{QColor::fromRgba(kPurple)};
};

} // namespace qemi
