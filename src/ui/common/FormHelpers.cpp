#include "FormHelpers.h"

#include "core/common/AppSettings.h"

namespace tidewell {

QString vendorFailureMessage(const QString& operation, const QString& error) {
    return operation + QStringLiteral(" failed. Please contact the software vendor at ") +
           AppSettings::current().supportEmail +
           QStringLiteral(", and report the issue. Error message: ") + error;
}

} // namespace tidewell
