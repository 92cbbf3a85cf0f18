/*
 * Clamps before comparing, so 1.5 on a full image changes nothing.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace bakery {

void Image::SetFillAmount(float amount) { DrawnState::Change(fillAmount_, std::clamp(amount, 0.0f, 1.0f)); }

} // namespace bakery
