#include "ui/panel_audio.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "app/texts.h"
#include "audio/recording_store.h"
#include "audio/wave_capture.h"
#include "ui/btn_image.h"
#include "ui/control_panel.h"

namespace tonvara {
namespace {

// Runs device notices on the UI loop. The application object lives as long as the loop, so
// it is a safe target from the device's thread.
void PostToUiLoop(std::function<void()> task) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }
}

}  // namespace

void StartProgramAudio(CTonvaraDlg& panel) {
    static bool started = false;
    if (started)
        return;
    started = true;

    QPointer<CTonvaraDlg> owner = &panel;
    InitAudioEngine(PostToUiLoop, std::string(Text(TextId::NotEnoughMemoryForRecording)), [owner] {
        if (owner)
            owner->OnCaptureDone();
    });
    QPointer<CBtnImage> record = panel.RecordButton();
    Store().SetRecordingListener([record](bool) {
        if (record)
            record->update();
    });
    OpenCapture();
}

void StopProgramCapture() {
    CloseCapture();
}

}  // namespace tonvara
