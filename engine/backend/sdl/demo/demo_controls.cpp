/*
 * Builds one fixed screen of controls under a single DemoControls node and animates it.
 * buildDemoControls adds that node to the tree first, then its children, and stores pointers to
 * the adjustment, the turning sprite and the slider in it. From then on the node's process
 * advances a clock, drives the sprite and the slider from it and passes the adjustment split to
 * the GL driver, whether that is the tree's own driver or sits behind the headless one. Widths
 * follow the viewport as it was at build time; rows sit at fixed heights.
 */
#include "engine/backend/sdl/demo/demo_controls.h"

#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/gui/panel.h"
#include "engine/gui/rich_text_label.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/texture_button.h"
#include "engine/gui/touch_button.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/scene/sprite.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <cmath>
#include <filesystem>

namespace engine {

namespace {

// A packaged font, or the system file it was copied from when the data
// folder has no fonts yet.
std::shared_ptr<const Font> makeFont(const char* packaged, const char* system, int face, int size,
                                     int outline, Color outlineColor) {
    auto font = std::make_shared<Font>();
    bool have = servers().storage.dataFileExists(packaged);
    font->data = FontData::load(have ? packaged : system, face);
    font->size = size;
    font->outlineSize = outline;
    font->outlineColor = outlineColor;
    font->useFilter = true;
    return font;
}

// Sets the adjustment split once the renderer is known (the loop sets it
// after the scene is built).
class DemoControls : public Node2D {
public:
    DemoControls() : Node2D("DemoControls") {}

    // Sprite and slider are set from the total time, not moved by steps, so their state does not
    // depend on how many calls it took. The pointers are checked because the node joins the tree
    // before buildDemoControls fills them in.
    void process(double delta) override {
        time_ += delta;
        if (spinner) {
            spinner->rotation = float(time_);
        }
        if (slider) {
            // The sine keeps the value within 0 to 100, the maximum set on the slider: time 0
            // gives 50, and about 1.57 gives 100.
            slider->setValueNoSignal(50 + 50 * std::sin(time_));
        }
        // The split is set on the GL driver, so that has to be found first: it is either the
        // tree's driver or the one inside an offscreen driver plugged in behind the null driver.
        // With neither, gl stays null and the split is skipped.
        GlRenderDriver* gl = nullptr;
        RenderDriver* d = getTree() != nullptr ? getTree()->renderDriver() : nullptr;
        if (auto* direct = dynamic_cast<GlRenderDriver*>(d)) {
            gl = direct;
        } else if (auto* null = dynamic_cast<NullRenderDriver*>(d)) {
            if (auto* off = dynamic_cast<OffscreenRenderDriver*>(null->offscreen())) {
                gl = &off->gl();
            }
        }
        if (gl != nullptr) {
            bool on = adjustment != nullptr && adjustment->enabled;
            // Sent on each call, so switching the adjustment off withdraws the split and a new
            // viewport width moves it: 1080 wide splits at 540. getTree() needs no check here, as
            // gl can only have been found through a tree.
            gl->setAdjustmentSplit(on ? std::optional<float>(getTree()->viewportSize().x / 2) : std::nullopt);
        }
    }

    Sprite* spinner = nullptr;
    HSlider* slider = nullptr;
    ScreenAdjustment* adjustment = nullptr;

private:
    double time_ = 0;
};

// Sets the geometry before handing the node over. The unique_ptr is empty afterwards, so callers
// that still need the node use the returned pointer. T must have setPosition and setSize; the
// sprites go through addChild directly instead.
template <class T> T* place(Node* parent, std::unique_ptr<T> node, Vector2 at, Vector2 size) {
    node->setPosition(at);
    node->setSize(size);
    return parent->addChild(std::move(node));
}

} // namespace

void buildDemoControls(SceneTree& tree) {
    Vector2 vp = tree.viewportSize();
    // Only the width shapes the layout; the rows need a height of 1860, where the note at the
    // bottom ends.
    float w = vp.x;
    tree.clearColor = Color::fromHtml("#1d1530");
    auto demo = std::make_unique<DemoControls>();
    DemoControls* root = tree.root()->addChild(std::move(demo));

    auto adjustment = std::make_unique<ScreenAdjustment>("ScreenAdjustment");
    adjustment->saturation = 0;
    root->adjustment = root->addChild(std::move(adjustment));

    const Color white(1, 1, 1);
    auto ui = makeFont("fonts/RifficBold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0,
                       44, 0, white);
    // makeFont returns a const font that several controls may share, so the outline is set on a
    // copy and the font passed in keeps its own. The title's size 72 font, made without an
    // outline, gets one of 6 this way.
    auto outlined = [](std::shared_ptr<const Font> f, int outline, Color c) {
        auto copy = std::make_shared<Font>(*f);
        copy->outlineSize = outline;
        copy->outlineColor = c;
        return std::shared_ptr<const Font>(copy);
    };

    // Colour bands right across, so both halves show the same colours.
    const char* bands[] = {"#e8473f", "#f5b83d", "#5cc46a", "#3f8ee8", "#a65ce8"};
    for (int i = 0; i < 5; ++i) {
        auto band = std::make_unique<ColorRect>("Band" + std::to_string(i), Color::fromHtml(bands[i]));
        place(root, std::move(band), {0, float(i) * 24}, {w, 24});
    }

    auto title = std::make_unique<Label>("Title", "Controls demo");
    title->addFontOverride(
        "font", outlined(makeFont("fonts/RifficBold.ttf",
                                  "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0, 72, 0, white),
                         6, Color::fromHtml("#735bc7")));
    title->align = HAlign::CENTER;
    place(root, std::move(title), {40, 140}, {w - 80, 90});

    struct Line {
        const char* text;
        const char* packaged;
        const char* system;
        int face;
        const char* outline;
    };
    const Line lines[] = {
        {"Tap in time, little cat!", "fonts/RifficBold.ttf",
         "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0, "#d9486b"},
        {"リズムに合わせてタップ！", "fonts/GenShinGothicMonospaceBold.ttf",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0, "#3f8ee8"},
        {"Нажимай в ритм, котик!", "fonts/KarloCham.otf",
         "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 0, "#2f9e57"},
        {"跟着节奏点击，小猫！", "fonts/YRDZSTMedium.ttf",
         "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, "#c77d1f"},
        {"Chạm theo nhịp nhé, mèo con!", "fonts/RifficBold.ttf",
         "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0, "#8a3fd1"},
    };
    float y = 250;
    for (const Line& l : lines) {
        auto label = std::make_unique<Label>("Lang", l.text);
        label->addFontOverride("font",
                               makeFont(l.packaged, l.system, l.face, 56, 5, Color::fromHtml(l.outline)));
        label->align = HAlign::CENTER;
        place(root, std::move(label), {40, y}, {w - 80, 80});
        // Rows 80 high and 92 apart leave 12 between them: five from 250 put the last at 618,
        // ending at 698.
        y += 92;
    }

    // Sprites: plain, tinted, mirrored, half transparent, and one turning.
    const char* cat = "sprites/cat/head.png";
    struct Pose {
        Color tint;
        Vector2 scale;
        bool flipH;
    };
    // The third pose is mirrored by flipH and the fourth by a negative x scale, so both ways can
    // be compared. The last, smaller one becomes the spinner.
    const Pose poses[] = {
        {Color(1, 1, 1), {0.8f, 0.8f}, false},        {Color(1, 0.45f, 0.45f), {0.8f, 0.8f}, false},
        {Color(1, 1, 1), {0.8f, 0.8f}, true},         {Color(0.5f, 0.8f, 1, 1), {-0.8f, 0.8f}, false},
        {Color(1, 1, 1, 0.45f), {0.8f, 0.8f}, false}, {Color(1, 1, 1), {0.6f, 0.6f}, false}};
    const int count = int(std::size(poses));
    for (int i = 0; i < count; ++i) {
        auto s = std::make_unique<Sprite>("Cat" + std::to_string(i), cat);
        // The half step puts each position in the middle of its sixth of the width: at 1080 wide,
        // 90, 270 and so on to 990.
        s->position = {w * (float(i) + 0.5f) / float(count), 820};
        s->scale = poses[i].scale;
        s->flipH = poses[i].flipH;
        s->modulate = poses[i].tint;
        Sprite* added = root->addChild(std::move(s));
        if (i == count - 1) {
            root->spinner = added;
        }
    }

    // Every control kind, in two columns.
    float col = w / 2;
    // Leaves 40 at both edges and 40 between the columns: at 1080 wide, the left one spans 40 to
    // 520 and the right one 560 to 1040.
    float left = 40, right = col + 20, cw = col - 60;
    auto button = std::make_unique<Button>("Button", "Play");
    button->addFontOverride("font", ui);
    place(root, std::move(button), {left, 960}, {cw, 100});

    auto check = std::make_unique<CheckBox>("CheckBox", "Vibration");
    check->addFontOverride("font", ui);
    check->toggleMode = true;
    check->setPressed(true, false);
    place(root, std::move(check), {right, 960}, {cw, 100});

    auto slider = std::make_unique<HSlider>("HSlider");
    slider->setMax(100);
    root->slider = place(root, std::move(slider), {left, 1090}, {cw, 60});

    auto option = std::make_unique<OptionButton>("OptionButton");
    option->addFontOverride("font", ui);
    for (const char* name : {"English", "日本語", "Русский", "中文", "Tiếng Việt"}) {
        option->addItem(name);
    }
    option->select(1);
    place(root, std::move(option), {right, 1070}, {cw, 100});

    auto sep = std::make_unique<HSeparator>("HSeparator");
    place(root, std::move(sep), {left, 1190}, {w - 80, 20});

    auto rich = std::make_unique<RichTextLabel>("RichTextLabel");
    rich->addFontOverride("normal_font", makeFont("fonts/RifficBold.ttf",
                                                  "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0,
                                                  36, 0, white));
    rich->setBbcode(
        "Rich text with [color=#f5b83d]colour[/color] and a [url=https://example.org]link[/url].");
    RichTextLabel* richAdded = place(root, std::move(rich), {left, 1220}, {w - 80, 100});
    // rich is empty after the move into place, so the signal is reached through the returned
    // pointer. The handler captures nothing and looks the OS server up when it runs.
    richAdded->metaClicked.connect(richAdded, [](const std::string& url) { servers().os.openUrl(url); });

    auto panel = std::make_unique<Panel>("Panel");
    Panel* panelAdded = place(root, std::move(panel), {left, 1340}, {cw, 420});
    auto textureButton = std::make_unique<TextureButton>("TextureButton");
    textureButton->textureNormal = TextureCache::instance().load("sprites/gui/in_game/pause_button.png");
    textureButton->texturePressed =
        TextureCache::instance().load("sprites/gui/in_game/pause_button_pressed.png");
    place(panelAdded, std::move(textureButton), {30, 30}, {120, 120});
    auto touch = std::make_unique<TouchButton>("TouchButton");
    touch->textureNormal = TextureCache::instance().load("sprites/gui/in_game/jump_button.png");
    touch->texturePressed = TextureCache::instance().load("sprites/gui/in_game/jump_button_pressed.png");
    place(panelAdded, std::move(touch), {30, 180}, {200, 200});

    auto scroll = std::make_unique<ScrollContainer>("ScrollContainer");
    ScrollContainer* scrollAdded = place(root, std::move(scroll), {right, 1340}, {cw, 420});
    auto list = std::make_unique<VBoxContainer>("VBoxContainer");
    for (int i = 1; i <= 12; ++i) {
        auto item = std::make_unique<Label>("Item", "Track " + std::to_string(i));
        item->addFontOverride("font", ui);
        item->setMinSize({cw - 20, 64});
        list->addChild(std::move(item));
    }
    // Twelve rows of 64 make the list 768 high in a container of 420, so there is something to
    // scroll. A change to the row count or height above has to be repeated here.
    place(scrollAdded, std::move(list), {0, 0}, {cw - 20, 12 * 64});

    auto note = std::make_unique<Label>("Note", "left: saturation 0     right: as drawn");
    note->addFontOverride("font", makeFont("fonts/RifficBold.ttf",
                                           "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", 0, 36, 3,
                                           Color(0, 0, 0)));
    place(root, std::move(note), {40, 1800}, {w - 80, 60});
}

} // namespace engine
