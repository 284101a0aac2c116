#pragma once

namespace pelora::training {

// The training list window.
inline constexpr char16_t TrainWindow[] = u"frmTrain";

// Registers the list-tool rows of the training windows.
void registerTrainingListRows();

} // namespace pelora::training
