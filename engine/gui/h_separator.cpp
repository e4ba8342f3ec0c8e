/*
 * Sizes and draws a horizontal rule from its style box, where a LINE box counts by its thickness
 * and other kinds by their minimum height.
 */
#include "engine/gui/h_separator.h"

#include "engine/gui/style_box.h"

namespace engine {

Vector2 HSeparator::getMinimumSize() const {
    std::shared_ptr<const StyleBox> box = getStyleBox("separator");
    float thickness = box->type == StyleBox::Type::LINE ? box->thickness : box->minimumSize().y;
    return {0, std::max(static_cast<float>(getConstant("separation")), thickness)};
}

void HSeparator::drawControl(Canvas& canvas) {
    getStyleBox("separator")->draw(canvas, {{0, 0}, getSize()}, drawModulate(), drawTransform());
}

} // namespace engine
