/*
 * Maps scene names to functions that build fresh node trees. The first call of global() creates
 * the shared table and has registerGameScenes fill it, one add() per name and builder. find() then
 * hands out a copy of a template, and nodes come into being only when a caller instantiates that
 * copy. A name that was not added gives an empty template instead of an error.
 */
#include "classes/global/scene_table.h"

#include "classes/cat_dummy/cat_dummy_scene.h"
#include "classes/consent_screen/consent_screen_scene.h"
#include "classes/content_packs/hell/antagonist_hell_scene.h"
#include "classes/content_packs/hell/bg_hell_scene.h"
#include "classes/content_packs/hell/level_button_scene.h"
#include "classes/content_packs/hell/long_platform_scene.h"
#include "classes/content_packs/hell/platform_scene.h"
#include "classes/content_packs/vanilla/antagonist_vanilla_scene.h"
#include "classes/content_packs/vanilla/bg_vanilla_scene.h"
#include "classes/content_packs/vanilla/ghosts_scene.h"
#include "classes/content_packs/vanilla/level_button_scene.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller_scene.h"
#include "classes/main_menu/main_menu_scene.h"
#include "classes/oneshot_particles/hit_emitter_scene.h"
#include "classes/tutorial_controller/tutorial_controller_scene.h"

namespace tumblepaw {

SceneTable& SceneTable::global() {
    // The lambda fills a local table before the static takes its value, so callers never see it
    // half filled. registerGameScenes gets that table as an argument: calling global() from inside
    // it would re-enter the initialisation of this same static, which is undefined behaviour.
    static SceneTable table = [] {
        SceneTable filled;
        registerGameScenes(filled);
        return filled;
    }();
    return table;
}

void SceneTable::add(std::string name, PackedScene::Factory factory) {
    // Copies the name, because the next line still needs it as the map key; moving it here would
    // leave that key unspecified.
    PackedScene scene(name, std::move(factory));
    // A repeated name replaces the earlier template, though copies already handed out by find()
    // keep their old factory.
    scenes_.insert_or_assign(std::move(name), std::move(scene));
}

PackedScene SceneTable::find(std::string_view name) const {
    const auto it = scenes_.find(name);
    return it == scenes_.end() ? PackedScene() : it->second;
}

void registerGameScenes(SceneTable& table) {
    // One line per scene of the game; keep them grouped by folder.
    table.add("classes/global/ResourceLoader", [] { return std::make_unique<ResourceLoader>(); });

    table.add("classes/level_controller/LevelController", [] { return buildLevelControllerScene(); });
    table.add(TUTORIAL_CONTROLLER_SCENE, [] { return buildTutorialControllerScene(); });

    table.add(VANILLA_PLATFORM_SCENE, [] { return buildVanillaPlatformScene(); });
    table.add(VANILLA_LONG_PLATFORM_SCENE, [] { return buildVanillaLongPlatformScene(); });
    table.add(HELL_PLATFORM_SCENE, [] { return buildHellPlatformScene(); });
    table.add(HELL_LONG_PLATFORM_SCENE, [] { return buildHellLongPlatformScene(); });

    table.add(VANILLA_BACKGROUND_SCENE, [] { return buildBgVanillaScene(); });
    table.add(VANILLA_ANTAGONIST_SCENE, [] { return buildAntagonistVanillaScene(); });
    table.add(GHOSTS_SCENE, [] { return buildGhostsScene(); });
    table.add(HELL_BACKGROUND_SCENE, [] { return buildBgHellScene(); });
    table.add(HELL_ANTAGONIST_SCENE, [] { return buildAntagonistHellScene(); });

    table.add(VANILLA_LEVEL_BUTTON_SCENE, [] { return buildVanillaLevelButtonScene(); });
    table.add(HELL_LEVEL_BUTTON_SCENE, [] { return buildHellLevelButtonScene(); });

    table.add(MAIN_MENU_SCENE, [] { return buildMainMenuScene(); });
    table.add(CONSENT_SCREEN_SCENE, [] { return buildConsentScreenScene(); });

    table.add(CAT_DUMMY_SCENE, [] { return buildCatDummyScene(); });

    table.add(HIT_EMITTER_SCENE, [] { return buildHitEmitterScene(); });
    table.add(HIT_EMITTER_HELL_SCENE, [] { return buildHitEmitterHellScene(); });
}

} // namespace tumblepaw
