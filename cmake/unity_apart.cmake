# Sources compiled on their own, outside the unity batches: each gives a
# file-local name (a helper, a constant, a fixture) that another source of its
# target gives to something else. A new source that clashes so (a
# "redefinition" or an "ambiguous" call in a Unity/unity_N_cxx.cxx object)
# goes on this list, or gets a name of its own; -DQUORVIK_UNITY=OFF builds
# every source alone.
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
    tests/commands/machine_test.cpp
    tests/commands/option_panel_test.cpp
    tests/commands/options_test.cpp
    tests/commands/previews_test.cpp
    tests/commands/properties_test.cpp
    tests/commands/view_test.cpp
    tests/engine/entry_test.cpp
    tests/interchange/gcode_import_test.cpp
    tests/locale/menucaptions_test.cpp
    tests/toolpath/zigzag_test.cpp
)
list(TRANSFORM QUORVIK_UNITY_APART PREPEND ${CMAKE_SOURCE_DIR}/)
