/*
 * Defines the state shared across windows and puts it, with the selection, back to its starting
 * values.
 */
#include "core/SharedState.h"

short UpdateInterval = 0;
short SortOrder = 0;
QString ShowFractions;
QString ShowVolume;

void resetSharedState()
{
    selection().chooseStock(QString());
    selection().showSheet(QString());
    UpdateInterval = 0;
    SortOrder = 0;
    ShowFractions.clear();
    ShowVolume.clear();
}
