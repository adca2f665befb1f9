// The status line's report of the integral over the selected interval.
#pragma once

#include <QString>

#include "search/IntegrateF.h"
#include "ui/common/NumberText.h"

namespace integral_text {

inline const QString kResultPicture = QStringLiteral("0.00000");
inline const QString kIntegralPart = QStringLiteral("Интеграл: S = ");
inline const QString kAreaPart = QStringLiteral("; площадь = ");
inline const QString kCalcFailed = QStringLiteral("Ошибка при расчёте");
inline const QString kDiverges = QStringLiteral("Интеграл расходится");

// "Интеграл: S = <signed>; площадь = <area>" in the result picture, or the
// failure. A vanishing integral shows without a minus sign.
inline QString IntegralStatusText(const Functions_Mdl::IntegralResult& result) {
  switch (result.status) {
    case Functions_Mdl::IntegralStatus::Ok:
      return kIntegralPart + ui::FormatPicture(result.integral, kResultPicture) + kAreaPart +
             ui::FormatPicture(result.area, kResultPicture);
    case Functions_Mdl::IntegralStatus::Diverges:
      return kDiverges;
    case Functions_Mdl::IntegralStatus::NoValue:
      break;
  }
  return kCalcFailed;
}

}  // namespace integral_text
