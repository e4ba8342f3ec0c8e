/*
 * Builds a plate with a centred, translated label and polls the director's saveFailing on each
 * process call to show or hide it, so process has to run while the plate is hidden too.
 */
#include "classes/save_notice/save_notice.h"

#include "classes/control_props/control_props.h"
#include "classes/global/resource_loader.h"
#include "engine/gui/style_box.h"

namespace tumblepaw {

namespace {

constexpr float HEIGHT = 76;
const engine::Color PLATE{0.12f, 0.08f, 0.16f, 0.82f};
const engine::Color TEXT{1, 0.86f, 0.55f, 1};

} // namespace

SaveNotice::SaveNotice(float width, const char* fontPreset) : engine::Panel(NODE_NAME) {
    mouseFilter = engine::MouseFilter::IGNORE;
    visible = false;
    setSize({width, HEIGHT});
    addStyleBoxOverride("panel", engine::StyleBox::flat(PLATE, HEIGHT / 2));
    auto* label = addChild(std::make_unique<TranslatableLabel>("Label"));
    label->translation_code = TRANSLATION_CODE;
    label->font_color = TEXT;
    label->setAnchorsPreset(LayoutPreset::FULL_RECT);
    label->align = engine::HAlign::CENTER;
    label->valign = engine::VAlign::CENTER;
    // Set on the label too, as it covers the whole plate.
    label->mouseFilter = engine::MouseFilter::IGNORE;
    label->addToGroup("pux-font");
    label->addToGroup("translatable");
    label->addToGroup(fontPreset);
}

void SaveNotice::process(double delta) {
    (void)delta;
    // Looked up afresh each time, so no old pointer to the director is kept; without a director
    // the plate stays hidden.
    const ResourceLoader* director = findDirector(this);
    visible = director != nullptr && director->saveFailing();
}

} // namespace tumblepaw
