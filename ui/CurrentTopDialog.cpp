/*
 * Stores the view as given; each read filters it through ZeltoView::Alive.
 */
#include "ui/CurrentTopDialog.h"

#include "ui/ZeltoView.h"

ZeltoView* CurrentTopDialog::GetCurrentTopDialog() const { return ZeltoView::Alive(mCurrentTopDialog); }

void CurrentTopDialog::SetCurrentTopDialog(ZeltoView* view) { mCurrentTopDialog = view; }
