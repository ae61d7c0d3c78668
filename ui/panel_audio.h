#pragma once
// The program's audio engine as the control panel drives it. UI thread only.

namespace tonvara {

class CTonvaraDlg;

// The first showing of the panel: capture and recording-player notices are routed to the UI
// loop, each handled capture notice ends in panel.OnCaptureDone(), the REC button follows the
// recording flag, the store is sized from the record time, intake is connected, the analysis
// worker starts and capture opens (a refused open shows the device error; the panel keeps
// working on an empty store). Runs once per process; later calls do nothing.
void StartProgramAudio(CTonvaraDlg& panel);

// Closes capture if it is open.
void StopProgramCapture();

}  // namespace tonvara
