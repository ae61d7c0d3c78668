#pragma once
// Every text the program shows in more than one language, looked up by id. English is the source
// language, written in texts.cpp; the other languages are Qt translation files
// (translations/tonvara_<language>.ts), compiled into the program as catalogues and read once.
// Texts are UTF-8 and live as long as the program; texts that read the same in every language
// (note names, "MP3", "3D", "OK", "Hz", key and meter labels, the file player's messages) are
// not listed. Safe to call from any thread.
//
// A new text: an id here, its row (English text and the id's name) in texts.cpp, and its
// translation in each .ts file (`cmake --build build --target update_translations` adds the
// row there for the translator; the texts test fails until every language has it).

#include <string_view>

#include "app/texts/ui_language.h"

namespace tonvara {

enum class TextId {
    // Main window title; also how a second instance recognises the first.
    MainWindowTitle,

    // Recording store and WAV saving: exclamation-icon warnings.
    NotEnoughMemoryForRecording,
    NoRecordedData,
    SaveCannotCreateFile,
    SaveWriteIncomplete,
    // Record-time labels: "%d" followed by one of these suffixes (index 0, index 1, others).
    RecordTimeSecondsSuffix,
    RecordTimeMinuteSuffix,
    RecordTimeMinutesSuffix,

    // Control panel tooltips, in the order they are added.
    TooltipRecord,
    TooltipStopRecording,
    TooltipPlayRecording,
    TooltipSaveRecording,
    TooltipInnerStringTone,
    TooltipOuterStringTone,
    TooltipMetronome,
    TooltipParameters,
    TooltipAbout,

    // Harmonics dialog.
    HarmonicsTitle,
    HarmonicsByOrder,
    HarmonicsByInterval,

    // Control bar.
    BarKey,
    BarAmplitude,
    BarNotation,
    BarFullScreen,
    BarScaleTraining,

    // Scale graph: open-string captions.
    InnerOpenStringCaption,
    OuterOpenStringCaption,

    // Parameter dialog.
    ParameterCaption,
    ParameterDefault,
    ParameterFrequencyOfA4,
    ParameterOpenStringTuning,
    ParameterRecordTime,
    ParameterRepeating,
    ParameterSetMicVolume,
    ParameterPrecisionAnalysis,  // the check box that chooses the analysis mode
    StringListInnerPrefix,
    StringListOuterPrefix,
    StringListErhuMark,
    StringListZhonghuMark,
    ParameterInput,
    ParameterInputDefault,  // the entry of the Input list that follows the system's default

    // Microphone level dialog.
    MicVolumeCaption,
    MicVolumeInputLevel,

    // Metronome dialog.
    MetronomeCaption,
    MetronomeTempo,
    MetronomeMeter,
    MetronomeStart,
    MetronomeStop,
    MetronomeVolume,

    // File player dialog.
    PlayerCaption,

    // Scale training dialog.
    TrainingCaption,
    TrainingKey,
    TrainingScale,
    TrainingStart,
    TrainingStop,
    TrainingSevenNotes,
    TrainingFiveNotes,
    TrainingAverageFormat,  // printf format with one %d: the average deviation in cents
    TrainingCentSuffix,
    TrainingNoteLength,
    TrainingSecondsFormat,  // one %d: the seconds a training note lasts

    // Intonation profiles: the control bar's chooser, the custom table and a profile problem.
    BarProfile,
    ProfileEqual,
    ProfilePythagorean,
    ProfileJust,
    ProfileCustom,
    ProfileScalaFile,  // the entry that opens a Scala file
    ProfileEditCustom,
    CustomProfileCaption,
    CustomProfileCents,  // the table's column of cents
    ScalaFileFilter,
    ProfileCannotBeUsed,  // before the reason, which names the file
    SettingCannotBeRead,  // before the reason, which names the setting

    // The drone.
    BarDrone,
    DroneInnerString,
    DroneOuterString,
    DroneOctave,
    DroneVolume,

    // Control bar: opens the practice window.
    BarPractice,

    // Practice window.
    PracticeCaption,
    PracticeSessionTab,
    PracticeHistoryTab,
    PracticeExport,
    PracticeExportDegrees,
    PracticeExportNotes,
    PracticeExportPicture,
    PracticeReset,
    PracticeAllKeys,  // the history of every key together
    PracticeResetQuestion,
    PracticeResetAnswer,   // the question's button that forgets
    PracticeKeepAnswer,    // the question's button that keeps everything
    PracticeNoNotes,       // the session view before the first steady note
    PracticeNoHistory,     // the history view with nothing kept
    PracticeTimeline,      // the session timeline's caption
    PracticeDailyMean,     // the history view's line: mean absolute deviation per day
    PracticeTrainingMean,  // the history view's points: scale-training averages
    PracticeCents,         // axis unit
    PracticeExportFailed,  // printf format with one %s: the file
    PracticeDateRange,     // an exported picture's days: the first %s and the last %s

    // Pieces: the control bar's button, the play-along window, the Practice window's tab.
    BarPieces,
    PiecesCaption,
    PiecesScore,
    PiecesPiece,
    PiecesOpen,
    PiecesOpenFilter,
    PiecesTempo,
    PiecesFree,
    PiecesInTime,
    PiecesCountIn,
    PiecesMetronome,
    PiecesDrone,
    PiecesGuideTone,
    PiecesStart,
    PiecesStop,
    PiecesWholePiece,
    PiecesLoopBars,
    PiecesBarOf,
    PiecesResult,
    PiecesWorstBar,
    PiecesReadPast,
    PiecesCannotOpen,
    PracticePiecesTab,
    PracticeNoPieces,
    PracticePieceRuns,
    PracticeMissedNotes,
    PracticeWeakestBars,

    // Practice history notices, each a printf format whose %s is the history file.
    HistorySetAside,  // with a second %s: where the old file was kept
    HistoryUnavailable,
    HistoryNewer,
    HistoryFailed,
    HistoryBusy,

    // The main window's status bar: what is heard, the analysis, the loop recording.
    StatusMicrophone,
    StatusMicrophoneNamed,  // "%s": the capture source's name
    StatusFile,             // "%s": the file's name
    StatusAlongWith,        // "%s": what is heard, "%s": the file played along with
    StatusRecordingPlayback,
    StatusClassic,
    StatusPrecision,
    StatusRecording,

    // Names and descriptions a screen reader says for controls without a text of their own.
    MeterName,  // the tuning meter, for screen readers
    MeterDescription,
    GraphName,  // the scale graph, for screen readers
    GraphDescription,
    BarHandleName,  // the control bar's handle at the graph's top edge
    BarHandleDescription,
    DroneNote,         // the list of the drone's note
    TrainingNoteList,  // scale training's list of target notes
    PlayerPosition,    // the file player's position slider

    // The control bar's string mode (弦式).
    BarStringMode,
    StringModeTip,
    StringModeNone,

    // The strobe, the meter's other face, and the panel's button that chooses it.
    StrobeName,
    StrobeDescription,
    StrobeToggle,
    StrobeToggleDescription,

    // The About dialog.
    AboutTitle,
    AboutVersion,  // with one %s: the version number
    AboutUserGuide,
    GuideNotInstalled,
    GuideNotShown,  // printf format with one %s: the guide's file
    // The file player's practice controls.
    PlayerTempo,
    PlayerTempoDescription,
    PlayerTranspose,
    PlayerTransposeDescription,
    // The file player's notices about a file it plays only in part, printf formats.
    PlayerDamageSkipped,  // %s the seconds of sound passed over in all, %s where the first was
    PlayerOtherFormat,    // %s where sound of another format begins
    PlayerLoop,
    PlayerLoopDescription,
    PlayerLoopStart,  // the "A" button, for screen readers
    PlayerLoopStartDescription,
    PlayerLoopEnd,  // the "B" button, for screen readers
    PlayerLoopEndDescription,
    PlayerLoopRepeats,
    PlayerLoopRepeatsDescription,
    PlayerLoopPause,
    PlayerLoopPauseDescription,
    PlayerLoopMarkers,
    PlayerLoopMarkersDescription,
    PlayerListenTo,
    PlayerListenToDescription,
    PlayerListenRecording,
    PlayerListenMe,
    PlayerListenBoth,
    // The control panel while the player plays along with a recording ("both"): printf format,
    // %s the recording's note, %s the player's cents from it, signed.
    PanelGapToRecording,
    // The take review: its window, its table's columns and kinds, and the buttons that open it.
    ReviewCaption,
    ReviewLoopRecording,
    ReviewFinding,
    ReviewNoNotes,
    ReviewCannotRead,
    ReviewOpenFilter,
    ReviewZoomIn,
    ReviewZoomOut,
    ReviewPlay,
    ReviewStop,
    ReviewSavePicture,
    ReviewSaveTable,
    ReviewNotAFile,
    ReviewCanvasName,
    ReviewCanvasDescription,
    ReviewTableName,
    ReviewScrollName,
    ReviewOnset,
    ReviewEnd,
    ReviewDegree,
    ReviewOctave,
    ReviewCents,
    ReviewSpread,
    ReviewVibratoRate,
    ReviewVibratoWidth,
    ReviewKind,
    ReviewKindNote,
    ReviewKindGlide,
    ReviewKindShort,
    PracticeReviewRecording,
    PracticeReviewFile,
    PlayerReview,

    Count
};

// The text of id in the given language; English where that language's catalogue has none.
std::string_view Text(TextId id, UiLanguage language);

// Whether the language's catalogue translates id (English, the source, always does).
bool IsTranslated(TextId id, UiLanguage language);

}  // namespace tonvara
