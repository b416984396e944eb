#pragma once
// Registers the UI components with the template loader (ComponentRegistry). Safe to
// call more than once. Template fields per component (all optional; colours are
// "#RRGGBB" or "#RRGGBBAA"; "path" fields name an object of the same template):
//   Canvas            renderMode "Camera"|"Overlay", sortingOrder, overrideSorting,
//                     sortingLayer, planeDistance, scaleFactor
//   CanvasScaler      mode "ScaleWithScreenSize"|"ConstantPixelSize",
//                     referenceResolution [w, h], match 0..1, scaleFactor
//   CanvasGroup       alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Image             sprite (name under Texture/), color, alpha, raycastTarget,
//                     imageType "Simple"|"Sliced"|"Filled", preserveAspect, fillCenter,
//                     fillMethod "Horizontal"|"Vertical", fillOrigin, fillAmount,
//                     pixelsPerUnitMultiplier, nativeSize (true: size to the sprite)
//   Text              text, size, color, align (TextAnchor name), bold, wrap,
//                     raycastTarget (off by default for labels)
//   Button            interactable, transition "ColorTint"|"None", normalColor,
//                     pressedColor, disabledColor, targetGraphic (path)
//   Toggle            as Button, plus isOn, graphic (path), group (path)
//   ToggleGroup       allowSwitchOff
//   Slider            as Button, plus minValue, maxValue, value, wholeNumbers,
//                     direction "LeftToRight"|..., fillRect, handleRect (paths)
//   ScrollRect        content, viewport (paths), horizontal, vertical,
//                     movementType "Elastic"|"Clamped"|"Unrestricted", elasticity,
//                     inertia, decelerationRate
//   Mask              showMaskGraphic
//   HorizontalLayoutGroup / VerticalLayoutGroup
//                     spacing, padding [left, right, top, bottom] or one number,
//                     childAlignment, childForceExpandWidth/Height,
//                     childControlWidth/Height, reverseArrangement
//   GridLayoutGroup   cellSize [w, h], spacing [x, y], padding, childAlignment,
//                     startCorner, startAxis, columns N | rows N
//   ContentSizeFitter horizontal, vertical ("PreferredSize"|"Unconstrained" or bool)
//   LayoutElement     ignoreLayout, preferredWidth/Height, flexibleWidth/Height
//   BoxCollider2D     size [w, h] (absent or 0: the rect), offset [x, y], isTrigger
//   EventSystem       pixelDragThreshold
namespace engine {
void RegisterUIComponents();
}
