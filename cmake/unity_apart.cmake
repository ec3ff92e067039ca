# Sources compiled on their own, outside the unity source of their target:
# each gives a file-local name (a helper, a constant) that another source of
# its target gives to the same or to something else. A new source that
# clashes so (a "redefinition" or an "ambiguous" call in a
# Unity/unity_0_cxx.cxx object) gets a name of its own, or goes on this list
# where one name is right for both; a test source keeps its helpers and
# fixtures in a namespace of its own. -DQUORVIK_UNITY=OFF builds every source
# alone.
set(QUORVIK_UNITY_APART
    src/commands/presets.cpp
    src/commands/scroll.cpp
    src/config/config_file.cpp
    src/config/config_handlers.cpp
    src/config/config_open.cpp
    src/dialogs/text_form.cpp
    src/dialogs/wizard_commands.cpp
    src/engine/lathe_clicks.cpp
    src/engine/transform_clicks.cpp
    src/engine/wizard_clicks.cpp
    src/gcode/lathe_translator.cpp
    src/gcode/milltranslator.cpp
    src/geometry/intersect_parabolas.cpp
    src/locale/mainmenu_items.cpp
    src/platform/ui.cpp
    src/toolpath/offset.cpp
    src/toolpath/offset_click.cpp
)
list(TRANSFORM QUORVIK_UNITY_APART PREPEND ${CMAKE_SOURCE_DIR}/)
