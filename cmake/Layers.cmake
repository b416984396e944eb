# The game's layers, lowest first; docs/architecture.md says why this order. Each layer is one
# static library that links only the layers below it (nf_engine under all of them), and the
# build runs cmake/CheckLayers.cmake, which fails when a file includes a header of a higher
# layer. A file belongs to the layer of its folder, unless it is listed (path without the
# extension) under a lower layer: small shared types, the service interfaces, and the pools
# and view framework that the board and the rules build on. New files in a folder are picked
# up by the folder's layer.
set(NF_LAYERS support records services uikit ads board levels rules ui modes shell)

set(NF_LAYER_DIRS_support platform/services)
set(NF_LAYER_DIRS_records progress)
set(NF_LAYER_DIRS_services services)
set(NF_LAYER_DIRS_uikit "")
set(NF_LAYER_DIRS_ads ads)
set(NF_LAYER_DIRS_board board)
set(NF_LAYER_DIRS_levels levels)
set(NF_LAYER_DIRS_rules rules)
set(NF_LAYER_DIRS_ui ui)
set(NF_LAYER_DIRS_modes jigsaw)
set(NF_LAYER_DIRS_shell shell)

# Support-library utilities, logger and the service interfaces; the game's shared enums.
set(NF_LAYER_FILES_support
  ads/AdCoordinator services/Notifications services/Counter services/DateTime services/OrderedMap
  services/RecordJson services/TimerUtils services/Utils services/ZeltoLog services/ZeltoAndroidUtils
  ui/Singleton rules/GameMode rules/GameState)
# The saved records and the board data they hold.
set(NF_LAYER_FILES_records
  levels/DataMapInfo board/DataBlockStyles board/BlockMatrix board/BlockStyle board/Location
  board/ContainerLevel board/DataContainerInfo board/BlockArea board/BlockState)
# The modes and their screens that live with their subsystem's data (regular expressions over
# the path): the challenge controller and the daily screens of levels/.
set(NF_LAYER_PATTERNS_modes "^levels/(Game|UI|Item|Calendar)[^/]*$")
# The screens that show a mode's own data, and the registration of every screen component.
set(NF_LAYER_FILES_modes ui/ScreenComponents ui/UITipDailyInformation)
# The view framework, the pools and the support library's message dialog.
set(NF_LAYER_FILES_uikit
  ui/ZeltoView ui/UIDialog ui/UIFloatDialog ui/ZeltoFloatDialog ui/CurrentTopDialog ui/UISpritePool ui/GameObjectPool
  ui/TransformHelper ui/UIControlStandIn ui/UIUtils ui/MsgBtnData ui/ZeltoCommonMsgDialog)

# The layer of a source or header (path relative to the source folder), or "" outside the game.
function(nf_layer_of path out)
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${path}")
  foreach(layer ${NF_LAYERS})
    if(stem IN_LIST NF_LAYER_FILES_${layer})
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(layer ${NF_LAYERS})
    foreach(pattern ${NF_LAYER_PATTERNS_${layer}})
      if(stem MATCHES "${pattern}")
        set(${out} ${layer} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(best "")
  set(bestLength 0)
  foreach(layer ${NF_LAYERS})
    foreach(dir ${NF_LAYER_DIRS_${layer}})
      string(LENGTH "${dir}" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if(head STREQUAL dir AND n GREATER bestLength)
        set(best ${layer})
        set(bestLength ${n})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
