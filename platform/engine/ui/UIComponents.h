#pragma once
// Registers the UI components with the template loader (ComponentRegistry), so that
// templates can name them: Canvas, CanvasScaler, CanvasGroup, Image, Text, Button,
// Toggle, ToggleGroup, Slider, ScrollRect, Mask, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter, LayoutElement,
// BoxCollider2D, EventSystem. Safe to call more than once.
namespace engine {
void RegisterUIComponents();
}
