/*
 * Keeps the English source texts in a table compiled into the program and answers lookups by id,
 * from that table for English and from a translated copy for Chinese and Japanese. Position is the
 * key: a compile-time check proves that row i carries id i, so a lookup indexes an array and
 * searches nothing. The first lookup, in whichever language, loads both catalogues, translates
 * every row and keeps the results in function-level statics that are only read afterwards. Both
 * public functions go through the same chooser, whose null result stands for the source language.
 * A text without a translation is stored as English together with a flag that says so, so the
 * caller gets a text either way.
 */
#include "app/texts/texts.h"

#include <QTranslator>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <string>

namespace tonvara {
namespace {

// The member order is fixed by QT_TRANSLATE_NOOP3, which expands to a braced pair of its second
// and third arguments: the text, then the disambiguation. Both members are const char*, so
// swapping them here would still compile, but the program would show names such as "BarKey" and
// look up translations under the wrong text. The macro's first argument, the context, is dropped
// from the pair and has to be supplied again at lookup.
struct SourceText {
    // This is both what an English user reads and part of the key under which the catalogues store
    // the translation. Changing one letter here therefore leaves the old translation unfound, and
    // the text shows in English until the .ts files carry the new wording. Placeholders such as
    // %d, %s or %1 are ordinary characters at this point: nothing in this table fills them in, so
    // the wording has to keep the ones the caller expects, in the order it expects them.
    const char* english;
    // Also passed to the lookup as the disambiguation, which is what lets equal English texts have
    // different translations. "Start", for example, occurs with MetronomeStart, TrainingStart and
    // PiecesStart, and "Default" with ParameterDefault and ParameterInputDefault; each pair of
    // text and name is an entry of its own.
    const char* id;  // the TextId's name: tells translators where the text goes
};

// Pairs a text with the id it belongs to. The position in kRows already decides which id finds the
// row, so the id stored here adds nothing to a lookup; it exists so that the compiler can compare
// the intended place of a row with its real one.
struct TextRow {
    // Read only by the compile-time order check. It is compared as a number, while the name string
    // inside source is not compared with it, so a row made by copying another needs both changed
    // by hand.
    TextId id;
    // Points at string literals, which last for the whole run; that is why a view of an English
    // text can be handed out without copying it.
    SourceText source;
};

// The English texts, the source language. Their translations are in translations/*.ts, where
// each is found by its English text and its id's name.
constexpr std::array kRows{
    TextRow{TextId::MainWindowTitle, QT_TRANSLATE_NOOP3("Tonvara", "Tonvara", "MainWindowTitle")},
    TextRow{TextId::NotEnoughMemoryForRecording,
            QT_TRANSLATE_NOOP3(
                "Tonvara", "Not enough memory for recording.\nPlease set a shorter record time.",
                "NotEnoughMemoryForRecording")},
    TextRow{TextId::NoRecordedData,
            QT_TRANSLATE_NOOP3("Tonvara", "No data recorded.", "NoRecordedData")},
    TextRow{TextId::SaveCannotCreateFile,
            QT_TRANSLATE_NOOP3("Tonvara", "The file cannot be created.", "SaveCannotCreateFile")},
    TextRow{TextId::SaveWriteIncomplete,
            QT_TRANSLATE_NOOP3("Tonvara", "The file could not be written completely.",
                               "SaveWriteIncomplete")},
    TextRow{TextId::RecordTimeSecondsSuffix,
            QT_TRANSLATE_NOOP3("Tonvara", " Seconds", "RecordTimeSecondsSuffix")},
    TextRow{TextId::RecordTimeMinuteSuffix,
            QT_TRANSLATE_NOOP3("Tonvara", " Minute", "RecordTimeMinuteSuffix")},
    TextRow{TextId::RecordTimeMinutesSuffix,
            QT_TRANSLATE_NOOP3("Tonvara", " Minutes", "RecordTimeMinutesSuffix")},
    TextRow{TextId::TooltipRecord,
            QT_TRANSLATE_NOOP3("Tonvara", "Start Repeatable Recording", "TooltipRecord")},
    TextRow{TextId::TooltipStopRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Stop Recording", "TooltipStopRecording")},
    TextRow{TextId::TooltipPlayRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Play recorded data", "TooltipPlayRecording")},
    TextRow{TextId::TooltipSaveRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Save recorded data", "TooltipSaveRecording")},
    TextRow{TextId::TooltipInnerStringTone,
            QT_TRANSLATE_NOOP3("Tonvara", "Play the sound of the inner string",
                               "TooltipInnerStringTone")},
    TextRow{TextId::TooltipOuterStringTone,
            QT_TRANSLATE_NOOP3("Tonvara", "Play the sound of the outer string",
                               "TooltipOuterStringTone")},
    TextRow{TextId::TooltipMetronome,
            QT_TRANSLATE_NOOP3("Tonvara", "Start the metronome", "TooltipMetronome")},
    TextRow{TextId::TooltipParameters,
            QT_TRANSLATE_NOOP3("Tonvara", "Set the parameters", "TooltipParameters")},
    TextRow{TextId::TooltipAbout, QT_TRANSLATE_NOOP3("Tonvara", "Show version", "TooltipAbout")},
    TextRow{TextId::HarmonicsTitle,
            QT_TRANSLATE_NOOP3("Tonvara", "Select Fundamental Tone", "HarmonicsTitle")},
    TextRow{TextId::HarmonicsByOrder,
            QT_TRANSLATE_NOOP3("Tonvara", "Display Harmonics By Order", "HarmonicsByOrder")},
    TextRow{TextId::HarmonicsByInterval,
            QT_TRANSLATE_NOOP3("Tonvara", "Display Harmonics By Interval", "HarmonicsByInterval")},
    TextRow{TextId::BarKey, QT_TRANSLATE_NOOP3("Tonvara", "Key", "BarKey")},
    TextRow{TextId::BarAmplitude, QT_TRANSLATE_NOOP3("Tonvara", "Amplitude", "BarAmplitude")},
    TextRow{TextId::BarNotation, QT_TRANSLATE_NOOP3("Tonvara", "Notation", "BarNotation")},
    TextRow{TextId::BarFullScreen, QT_TRANSLATE_NOOP3("Tonvara", "Full Screen", "BarFullScreen")},
    TextRow{TextId::BarScaleTraining,
            QT_TRANSLATE_NOOP3("Tonvara", "Scale Training", "BarScaleTraining")},
    TextRow{TextId::InnerOpenStringCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "(Inner Open String)", "InnerOpenStringCaption")},
    TextRow{TextId::OuterOpenStringCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "(Outer Open String)", "OuterOpenStringCaption")},
    TextRow{TextId::ParameterCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Set Parameter", "ParameterCaption")},
    TextRow{TextId::ParameterDefault, QT_TRANSLATE_NOOP3("Tonvara", "Default", "ParameterDefault")},
    TextRow{TextId::ParameterFrequencyOfA4,
            QT_TRANSLATE_NOOP3("Tonvara", "Frequency of (A4) ", "ParameterFrequencyOfA4")},
    TextRow{TextId::ParameterOpenStringTuning,
            QT_TRANSLATE_NOOP3("Tonvara", "Open String Tuning", "ParameterOpenStringTuning")},
    TextRow{TextId::ParameterRecordTime,
            QT_TRANSLATE_NOOP3("Tonvara", "Record Time", "ParameterRecordTime")},
    TextRow{TextId::ParameterRepeating,
            QT_TRANSLATE_NOOP3("Tonvara", "Repeating", "ParameterRepeating")},
    TextRow{TextId::ParameterSetMicVolume,
            QT_TRANSLATE_NOOP3("Tonvara", "Set Mic Volume", "ParameterSetMicVolume")},
    TextRow{TextId::ParameterPrecisionAnalysis,
            QT_TRANSLATE_NOOP3("Tonvara", "Precision analysis", "ParameterPrecisionAnalysis")},
    TextRow{TextId::StringListInnerPrefix,
            QT_TRANSLATE_NOOP3("Tonvara", "String Inner:", "StringListInnerPrefix")},
    TextRow{TextId::StringListOuterPrefix,
            QT_TRANSLATE_NOOP3("Tonvara", "Outer:", "StringListOuterPrefix")},
    TextRow{TextId::StringListErhuMark,
            QT_TRANSLATE_NOOP3("Tonvara", "  (Erhu)", "StringListErhuMark")},
    TextRow{TextId::StringListZhonghuMark,
            QT_TRANSLATE_NOOP3("Tonvara", "  (Zhonghu)", "StringListZhonghuMark")},
    TextRow{TextId::ParameterInput, QT_TRANSLATE_NOOP3("Tonvara", "Input", "ParameterInput")},
    TextRow{TextId::ParameterInputDefault,
            QT_TRANSLATE_NOOP3("Tonvara", "Default", "ParameterInputDefault")},
    TextRow{TextId::MicVolumeCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Set Volume", "MicVolumeCaption")},
    TextRow{TextId::MicVolumeInputLevel,
            QT_TRANSLATE_NOOP3("Tonvara", "Input level", "MicVolumeInputLevel")},
    TextRow{TextId::MetronomeCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Metronome", "MetronomeCaption")},
    TextRow{TextId::MetronomeTempo, QT_TRANSLATE_NOOP3("Tonvara", "Tempo", "MetronomeTempo")},
    TextRow{TextId::MetronomeMeter, QT_TRANSLATE_NOOP3("Tonvara", "Meter", "MetronomeMeter")},
    TextRow{TextId::MetronomeStart, QT_TRANSLATE_NOOP3("Tonvara", "Start", "MetronomeStart")},
    TextRow{TextId::MetronomeStop, QT_TRANSLATE_NOOP3("Tonvara", "Stop", "MetronomeStop")},
    TextRow{TextId::MetronomeVolume, QT_TRANSLATE_NOOP3("Tonvara", "Volume", "MetronomeVolume")},
    TextRow{TextId::PlayerCaption, QT_TRANSLATE_NOOP3("Tonvara", "MP3 Player", "PlayerCaption")},
    TextRow{TextId::TrainingCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Scale Training", "TrainingCaption")},
    TextRow{TextId::TrainingKey, QT_TRANSLATE_NOOP3("Tonvara", "Key", "TrainingKey")},
    TextRow{TextId::TrainingScale, QT_TRANSLATE_NOOP3("Tonvara", "Scale", "TrainingScale")},
    TextRow{TextId::TrainingStart, QT_TRANSLATE_NOOP3("Tonvara", "Start", "TrainingStart")},
    TextRow{TextId::TrainingStop, QT_TRANSLATE_NOOP3("Tonvara", "Stop", "TrainingStop")},
    TextRow{TextId::TrainingSevenNotes,
            QT_TRANSLATE_NOOP3("Tonvara", "7 Notes", "TrainingSevenNotes")},
    TextRow{TextId::TrainingFiveNotes,
            QT_TRANSLATE_NOOP3("Tonvara", "5 Notes", "TrainingFiveNotes")},
    TextRow{TextId::TrainingAverageFormat,
            QT_TRANSLATE_NOOP3("Tonvara", "Average %d (cent)", "TrainingAverageFormat")},
    TextRow{TextId::TrainingCentSuffix,
            QT_TRANSLATE_NOOP3("Tonvara", "(cent)", "TrainingCentSuffix")},
    TextRow{TextId::TrainingNoteLength,
            QT_TRANSLATE_NOOP3("Tonvara", "Note Length", "TrainingNoteLength")},
    TextRow{TextId::TrainingSecondsFormat,
            QT_TRANSLATE_NOOP3("Tonvara", "%d s", "TrainingSecondsFormat")},
    TextRow{TextId::BarProfile, QT_TRANSLATE_NOOP3("Tonvara", "Intonation", "BarProfile")},
    TextRow{TextId::ProfileEqual, QT_TRANSLATE_NOOP3("Tonvara", "Equal", "ProfileEqual")},
    TextRow{TextId::ProfilePythagorean,
            QT_TRANSLATE_NOOP3("Tonvara", "Pythagorean", "ProfilePythagorean")},
    TextRow{TextId::ProfileJust, QT_TRANSLATE_NOOP3("Tonvara", "Just", "ProfileJust")},
    TextRow{TextId::ProfileCustom, QT_TRANSLATE_NOOP3("Tonvara", "Custom", "ProfileCustom")},
    TextRow{TextId::ProfileScalaFile,
            QT_TRANSLATE_NOOP3("Tonvara", "Scala File...", "ProfileScalaFile")},
    TextRow{TextId::ProfileEditCustom,
            QT_TRANSLATE_NOOP3("Tonvara", "Edit...", "ProfileEditCustom")},
    TextRow{TextId::CustomProfileCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Custom Intonation", "CustomProfileCaption")},
    TextRow{TextId::CustomProfileCents,
            QT_TRANSLATE_NOOP3("Tonvara", "Cents from equal", "CustomProfileCents")},
    TextRow{TextId::ScalaFileFilter,
            QT_TRANSLATE_NOOP3("Tonvara", "Scala scales (*.scl)", "ScalaFileFilter")},
    TextRow{TextId::ProfileCannotBeUsed,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "This intonation file cannot be used:", "ProfileCannotBeUsed")},
    TextRow{TextId::SettingCannotBeRead,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "A setting could not be read as it stands:", "SettingCannotBeRead")},
    TextRow{TextId::BarDrone, QT_TRANSLATE_NOOP3("Tonvara", "Drone", "BarDrone")},
    TextRow{TextId::DroneInnerString,
            QT_TRANSLATE_NOOP3("Tonvara", "Inner String", "DroneInnerString")},
    TextRow{TextId::DroneOuterString,
            QT_TRANSLATE_NOOP3("Tonvara", "Outer String", "DroneOuterString")},
    TextRow{TextId::DroneOctave, QT_TRANSLATE_NOOP3("Tonvara", "Octave", "DroneOctave")},
    TextRow{TextId::DroneVolume, QT_TRANSLATE_NOOP3("Tonvara", "Volume", "DroneVolume")},
    TextRow{TextId::BarPractice, QT_TRANSLATE_NOOP3("Tonvara", "Practice", "BarPractice")},
    TextRow{TextId::PracticeCaption, QT_TRANSLATE_NOOP3("Tonvara", "Practice", "PracticeCaption")},
    TextRow{TextId::PracticeSessionTab,
            QT_TRANSLATE_NOOP3("Tonvara", "This session", "PracticeSessionTab")},
    TextRow{TextId::PracticeHistoryTab,
            QT_TRANSLATE_NOOP3("Tonvara", "History", "PracticeHistoryTab")},
    TextRow{TextId::PracticeExport, QT_TRANSLATE_NOOP3("Tonvara", "Export", "PracticeExport")},
    TextRow{TextId::PracticeExportDegrees,
            QT_TRANSLATE_NOOP3("Tonvara", "Degrees per session (CSV)...", "PracticeExportDegrees")},
    TextRow{TextId::PracticeExportNotes,
            QT_TRANSLATE_NOOP3("Tonvara", "Every note (CSV)...", "PracticeExportNotes")},
    TextRow{TextId::PracticeExportPicture,
            QT_TRANSLATE_NOOP3("Tonvara", "Picture (PNG)...", "PracticeExportPicture")},
    TextRow{TextId::PracticeReset,
            QT_TRANSLATE_NOOP3("Tonvara", "Reset history...", "PracticeReset")},
    TextRow{TextId::PracticeAllKeys, QT_TRANSLATE_NOOP3("Tonvara", "All keys", "PracticeAllKeys")},
    TextRow{TextId::PracticeResetQuestion,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Forget every practice session and scale-training run kept so far?",
                               "PracticeResetQuestion")},
    TextRow{TextId::PracticeResetAnswer,
            QT_TRANSLATE_NOOP3("Tonvara", "Forget", "PracticeResetAnswer")},
    TextRow{TextId::PracticeKeepAnswer,
            QT_TRANSLATE_NOOP3("Tonvara", "Keep", "PracticeKeepAnswer")},
    TextRow{
        TextId::PracticeNoNotes,
        QT_TRANSLATE_NOOP3("Tonvara", "Play a note and hold it: each steady note is counted here.",
                           "PracticeNoNotes")},
    TextRow{
        TextId::PracticeNoHistory,
        QT_TRANSLATE_NOOP3("Tonvara", "No practice kept in the last weeks.", "PracticeNoHistory")},
    TextRow{TextId::PracticeTimeline,
            QT_TRANSLATE_NOOP3("Tonvara", "Every steady note of this session", "PracticeTimeline")},
    TextRow{TextId::PracticeDailyMean,
            QT_TRANSLATE_NOOP3("Tonvara", "Mean deviation per day", "PracticeDailyMean")},
    TextRow{TextId::PracticeTrainingMean,
            QT_TRANSLATE_NOOP3("Tonvara", "Scale training average", "PracticeTrainingMean")},
    TextRow{TextId::PracticeCents, QT_TRANSLATE_NOOP3("Tonvara", "cents", "PracticeCents")},
    TextRow{TextId::PracticeExportFailed,
            QT_TRANSLATE_NOOP3("Tonvara", "%s could not be written.", "PracticeExportFailed")},
    TextRow{TextId::PracticeDateRange,
            QT_TRANSLATE_NOOP3("Tonvara", "%s to %s", "PracticeDateRange")},
    TextRow{TextId::BarPieces, QT_TRANSLATE_NOOP3("Tonvara", "Pieces", "BarPieces")},
    TextRow{TextId::PiecesCaption,
            QT_TRANSLATE_NOOP3("Tonvara", "Pieces: play along", "PiecesCaption")},
    TextRow{TextId::PiecesScore, QT_TRANSLATE_NOOP3("Tonvara", "Score", "PiecesScore")},
    TextRow{TextId::PiecesPiece, QT_TRANSLATE_NOOP3("Tonvara", "Piece", "PiecesPiece")},
    TextRow{TextId::PiecesOpen, QT_TRANSLATE_NOOP3("Tonvara", "Open...", "PiecesOpen")},
    TextRow{TextId::PiecesOpenFilter,
            QT_TRANSLATE_NOOP3("Tonvara", "Scores (*.jianpu *.txt *.musicxml *.xml *.mxl)",
                               "PiecesOpenFilter")},
    TextRow{TextId::PiecesTempo, QT_TRANSLATE_NOOP3("Tonvara", "Tempo", "PiecesTempo")},
    TextRow{TextId::PiecesFree, QT_TRANSLATE_NOOP3("Tonvara", "Free", "PiecesFree")},
    TextRow{TextId::PiecesInTime, QT_TRANSLATE_NOOP3("Tonvara", "In time", "PiecesInTime")},
    TextRow{TextId::PiecesCountIn, QT_TRANSLATE_NOOP3("Tonvara", "Count-in", "PiecesCountIn")},
    TextRow{TextId::PiecesMetronome, QT_TRANSLATE_NOOP3("Tonvara", "Metronome", "PiecesMetronome")},
    TextRow{TextId::PiecesDrone, QT_TRANSLATE_NOOP3("Tonvara", "Drone", "PiecesDrone")},
    TextRow{TextId::PiecesGuideTone,
            QT_TRANSLATE_NOOP3("Tonvara", "Guide tone", "PiecesGuideTone")},
    TextRow{TextId::PiecesStart, QT_TRANSLATE_NOOP3("Tonvara", "Start", "PiecesStart")},
    TextRow{TextId::PiecesStop, QT_TRANSLATE_NOOP3("Tonvara", "Stop", "PiecesStop")},
    TextRow{TextId::PiecesWholePiece,
            QT_TRANSLATE_NOOP3("Tonvara", "Whole piece", "PiecesWholePiece")},
    TextRow{TextId::PiecesLoopBars,
            QT_TRANSLATE_NOOP3("Tonvara", "Bars %1 to %2", "PiecesLoopBars")},
    TextRow{TextId::PiecesBarOf, QT_TRANSLATE_NOOP3("Tonvara", "Bar %1 of %2", "PiecesBarOf")},
    TextRow{TextId::PiecesResult,
            QT_TRANSLATE_NOOP3("Tonvara", "Mean deviation %1 cents, %2 missed, %3 extra",
                               "PiecesResult")},
    TextRow{TextId::PiecesWorstBar,
            QT_TRANSLATE_NOOP3("Tonvara", "Worst bar: %1, mean %2 cents", "PiecesWorstBar")},
    TextRow{TextId::PiecesReadPast,
            QT_TRANSLATE_NOOP3("Tonvara", "Read past: %1", "PiecesReadPast")},
    TextRow{TextId::PiecesCannotOpen,
            QT_TRANSLATE_NOOP3("Tonvara", "%1 cannot be read: %2", "PiecesCannotOpen")},
    TextRow{TextId::PracticePiecesTab,
            QT_TRANSLATE_NOOP3("Tonvara", "Pieces", "PracticePiecesTab")},
    TextRow{
        TextId::PracticeNoPieces,
        QT_TRANSLATE_NOOP3(
            "Tonvara", "No piece played along with yet: open one with Pieces on the control bar.",
            "PracticeNoPieces")},
    TextRow{TextId::PracticePieceRuns,
            QT_TRANSLATE_NOOP3("Tonvara", "Mean deviation of each run", "PracticePieceRuns")},
    TextRow{TextId::PracticeMissedNotes,
            QT_TRANSLATE_NOOP3("Tonvara", "Notes missed", "PracticeMissedNotes")},
    TextRow{TextId::PracticeWeakestBars,
            QT_TRANSLATE_NOOP3("Tonvara", "Weakest bars", "PracticeWeakestBars")},
    TextRow{TextId::HistorySetAside,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "The practice history %s could not be read. It was kept as %s, and "
                               "a new history was started.",
                               "HistorySetAside")},
    TextRow{TextId::HistoryUnavailable,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "The practice history %s cannot be opened. The tuner works on "
                               "without keeping practice.",
                               "HistoryUnavailable")},
    TextRow{TextId::HistoryNewer,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "The practice history %s was written by a newer Tonvara. It is left "
                               "as it is, and practice is not kept in this run.",
                               "HistoryNewer")},
    TextRow{TextId::HistoryFailed,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "The practice history %s could not be written. The tuner works on "
                               "without keeping practice until the next start.",
                               "HistoryFailed")},
    TextRow{TextId::HistoryBusy,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "The practice history %s is in use by another program. Nothing is "
                               "lost: what you play is kept and written as soon as it is free.",
                               "HistoryBusy")},
    TextRow{TextId::StatusMicrophone,
            QT_TRANSLATE_NOOP3("Tonvara", "Microphone", "StatusMicrophone")},
    TextRow{TextId::StatusMicrophoneNamed,
            QT_TRANSLATE_NOOP3("Tonvara", "Microphone: %s", "StatusMicrophoneNamed")},
    TextRow{TextId::StatusFile, QT_TRANSLATE_NOOP3("Tonvara", "File: %s", "StatusFile")},
    TextRow{TextId::StatusAlongWith,
            QT_TRANSLATE_NOOP3("Tonvara", "%s, along with %s", "StatusAlongWith")},
    TextRow{TextId::StatusRecordingPlayback,
            QT_TRANSLATE_NOOP3("Tonvara", "Recording played back", "StatusRecordingPlayback")},
    TextRow{TextId::StatusClassic,
            QT_TRANSLATE_NOOP3("Tonvara", "Classic analysis", "StatusClassic")},
    TextRow{TextId::StatusPrecision,
            QT_TRANSLATE_NOOP3("Tonvara", "Precision analysis", "StatusPrecision")},
    TextRow{TextId::StatusRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "● Recording", "StatusRecording")},
    TextRow{TextId::MeterName, QT_TRANSLATE_NOOP3("Tonvara", "Tuning Meter", "MeterName")},
    TextRow{TextId::MeterDescription,
            QT_TRANSLATE_NOOP3(
                "Tonvara",
                "Shows how many cents the note played is off its pitch; click it for the version",
                "MeterDescription")},
    TextRow{TextId::GraphName, QT_TRANSLATE_NOOP3("Tonvara", "Scale Graph", "GraphName")},
    TextRow{
        TextId::GraphDescription,
        QT_TRANSLATE_NOOP3(
            "Tonvara", "The notes of the key and the pitch being played; click a note to hear it",
            "GraphDescription")},
    TextRow{TextId::BarHandleName, QT_TRANSLATE_NOOP3("Tonvara", "Control Bar", "BarHandleName")},
    TextRow{TextId::BarHandleDescription,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Opens the control bar: key, intonation, drone and the tools; F10 "
                               "opens it from anywhere in the window",
                               "BarHandleDescription")},
    TextRow{TextId::DroneNote, QT_TRANSLATE_NOOP3("Tonvara", "Drone Note", "DroneNote")},
    TextRow{TextId::TrainingNoteList,
            QT_TRANSLATE_NOOP3("Tonvara", "Notes to Play", "TrainingNoteList")},
    TextRow{TextId::PlayerPosition,
            QT_TRANSLATE_NOOP3("Tonvara", "Playing Position", "PlayerPosition")},
    TextRow{TextId::BarStringMode, QT_TRANSLATE_NOOP3("Tonvara", "String Mode", "BarStringMode")},
    TextRow{TextId::StringModeTip,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Which degrees of the key the inner and outer open strings are; "
                               "choosing a mode sets 1 =",
                               "StringModeTip")},
    TextRow{TextId::StringModeNone,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "In this key the open strings are not both in the scale; choosing "
                               "a mode sets 1 =",
                               "StringModeNone")},
    TextRow{TextId::StrobeName, QT_TRANSLATE_NOOP3("Tonvara", "Strobe", "StrobeName")},
    TextRow{TextId::StrobeDescription,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Bands drift right while the note is sharp and left while it is "
                               "flat, faster the further off, and stand still in tune; click it "
                               "for the version",
                               "StrobeDescription")},
    TextRow{TextId::StrobeToggle, QT_TRANSLATE_NOOP3("Tonvara", "Strobe", "StrobeToggle")},
    TextRow{TextId::StrobeToggleDescription,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Shows the strobe in place of the needle, or the needle again",
                               "StrobeToggleDescription")},
    TextRow{TextId::AboutTitle, QT_TRANSLATE_NOOP3("Tonvara", "About Tonvara", "AboutTitle")},
    TextRow{TextId::AboutVersion, QT_TRANSLATE_NOOP3("Tonvara", "Version %s ", "AboutVersion")},
    TextRow{TextId::AboutUserGuide, QT_TRANSLATE_NOOP3("Tonvara", "User Guide", "AboutUserGuide")},
    TextRow{TextId::GuideNotInstalled,
            QT_TRANSLATE_NOOP3("Tonvara", "The user guide is not installed.", "GuideNotInstalled")},
    TextRow{TextId::GuideNotShown,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "No program to show the user guide was found. The guide is the file "
                               "%s.",
                               "GuideNotShown")},
    TextRow{TextId::PlayerTempo, QT_TRANSLATE_NOOP3("Tonvara", "Tempo", "PlayerTempo")},
    TextRow{TextId::PlayerTempoDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Speed of the file, its pitch kept",
                               "PlayerTempoDescription")},
    TextRow{TextId::PlayerTranspose, QT_TRANSLATE_NOOP3("Tonvara", "Transpose", "PlayerTranspose")},
    TextRow{TextId::PlayerTransposeDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Semitones up or down", "PlayerTransposeDescription")},
    TextRow{TextId::PlayerDamageSkipped,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Part of this file is damaged: %s s of sound in all were skipped, "
                               "the first at %s s.",
                               "PlayerDamageSkipped")},
    TextRow{TextId::PlayerOtherFormat,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "This file changes to sound of another format at %s s; the rest "
                               "is not played.",
                               "PlayerOtherFormat")},
    TextRow{TextId::PlayerLoop, QT_TRANSLATE_NOOP3("Tonvara", "Loop", "PlayerLoop")},
    TextRow{TextId::PlayerLoopDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Repeat the section from A to B (key L)",
                               "PlayerLoopDescription")},
    TextRow{TextId::PlayerLoopStart,
            QT_TRANSLATE_NOOP3("Tonvara", "Loop start", "PlayerLoopStart")},
    TextRow{TextId::PlayerLoopStartDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Set the loop's start A where the file plays (key A)",
                               "PlayerLoopStartDescription")},
    TextRow{TextId::PlayerLoopEnd, QT_TRANSLATE_NOOP3("Tonvara", "Loop end", "PlayerLoopEnd")},
    TextRow{TextId::PlayerLoopEndDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Set the loop's end B where the file plays (key B)",
                               "PlayerLoopEndDescription")},
    TextRow{TextId::PlayerLoopRepeats,
            QT_TRANSLATE_NOOP3("Tonvara", "Repeats", "PlayerLoopRepeats")},
    TextRow{
        TextId::PlayerLoopRepeatsDescription,
        QT_TRANSLATE_NOOP3("Tonvara", "How many times the section plays before the file goes on",
                           "PlayerLoopRepeatsDescription")},
    TextRow{TextId::PlayerLoopPause, QT_TRANSLATE_NOOP3("Tonvara", "Pause", "PlayerLoopPause")},
    TextRow{TextId::PlayerLoopPauseDescription,
            QT_TRANSLATE_NOOP3("Tonvara", "Silence between two passes of the section",
                               "PlayerLoopPauseDescription")},
    TextRow{TextId::PlayerLoopMarkers,
            QT_TRANSLATE_NOOP3("Tonvara", "Loop markers", "PlayerLoopMarkers")},
    TextRow{TextId::PlayerLoopMarkersDescription,
            QT_TRANSLATE_NOOP3(
                "Tonvara",
                "Drag A or B; Left and Right move the chosen marker, Space chooses the other",
                "PlayerLoopMarkersDescription")},
    TextRow{TextId::PlayerListenTo, QT_TRANSLATE_NOOP3("Tonvara", "Listen to", "PlayerListenTo")},
    TextRow{TextId::PlayerListenToDescription,
            QT_TRANSLATE_NOOP3(
                "Tonvara", "What the tuner reads while the file plays: the recording, you, or both",
                "PlayerListenToDescription")},
    TextRow{TextId::PlayerListenRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Recording", "PlayerListenRecording")},
    TextRow{TextId::PlayerListenMe, QT_TRANSLATE_NOOP3("Tonvara", "Me", "PlayerListenMe")},
    TextRow{TextId::PlayerListenBoth, QT_TRANSLATE_NOOP3("Tonvara", "Both", "PlayerListenBoth")},
    TextRow{TextId::PanelGapToRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "vs. recording %s: %s ¢", "PanelGapToRecording")},
    TextRow{TextId::ReviewCaption, QT_TRANSLATE_NOOP3("Tonvara", "Take Review", "ReviewCaption")},
    TextRow{TextId::ReviewLoopRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Loop recording", "ReviewLoopRecording")},
    TextRow{TextId::ReviewFinding,
            QT_TRANSLATE_NOOP3("Tonvara", "Finding the notes…", "ReviewFinding")},
    TextRow{TextId::ReviewNoNotes,
            QT_TRANSLATE_NOOP3("Tonvara", "No notes in this take.", "ReviewNoNotes")},
    TextRow{TextId::ReviewCannotRead,
            QT_TRANSLATE_NOOP3("Tonvara", "The take could not be read: %s", "ReviewCannotRead")},
    TextRow{TextId::ReviewOpenFilter,
            QT_TRANSLATE_NOOP3("Tonvara", "Recordings (*.wav *.mp3)", "ReviewOpenFilter")},
    TextRow{TextId::ReviewZoomIn, QT_TRANSLATE_NOOP3("Tonvara", "Zoom In", "ReviewZoomIn")},
    TextRow{TextId::ReviewZoomOut, QT_TRANSLATE_NOOP3("Tonvara", "Zoom Out", "ReviewZoomOut")},
    TextRow{TextId::ReviewPlay, QT_TRANSLATE_NOOP3("Tonvara", "Play from Note", "ReviewPlay")},
    TextRow{TextId::ReviewStop, QT_TRANSLATE_NOOP3("Tonvara", "Stop", "ReviewStop")},
    TextRow{TextId::ReviewSavePicture,
            QT_TRANSLATE_NOOP3("Tonvara", "Save Picture...", "ReviewSavePicture")},
    TextRow{TextId::ReviewSaveTable,
            QT_TRANSLATE_NOOP3("Tonvara", "Save Table...", "ReviewSaveTable")},
    TextRow{
        TextId::ReviewNotAFile,
        QT_TRANSLATE_NOOP3("Tonvara", "%s is not a file and was left as it is.", "ReviewNotAFile")},
    TextRow{TextId::ReviewCanvasName,
            QT_TRANSLATE_NOOP3("Tonvara", "Pitch of the take and its notes", "ReviewCanvasName")},
    TextRow{TextId::ReviewCanvasDescription,
            QT_TRANSLATE_NOOP3("Tonvara",
                               "Left and Right choose a note, Enter plays from it, + and - zoom, "
                               "Page Up and Page Down scroll",
                               "ReviewCanvasDescription")},
    TextRow{TextId::ReviewTableName,
            QT_TRANSLATE_NOOP3("Tonvara", "Notes of the take", "ReviewTableName")},
    TextRow{TextId::ReviewScrollName,
            QT_TRANSLATE_NOOP3("Tonvara", "Time in the take", "ReviewScrollName")},
    TextRow{TextId::ReviewOnset, QT_TRANSLATE_NOOP3("Tonvara", "Onset", "ReviewOnset")},
    TextRow{TextId::ReviewEnd, QT_TRANSLATE_NOOP3("Tonvara", "End", "ReviewEnd")},
    TextRow{TextId::ReviewDegree, QT_TRANSLATE_NOOP3("Tonvara", "Degree", "ReviewDegree")},
    TextRow{TextId::ReviewOctave, QT_TRANSLATE_NOOP3("Tonvara", "Octave", "ReviewOctave")},
    TextRow{TextId::ReviewCents, QT_TRANSLATE_NOOP3("Tonvara", "Cents", "ReviewCents")},
    TextRow{TextId::ReviewSpread, QT_TRANSLATE_NOOP3("Tonvara", "Spread", "ReviewSpread")},
    TextRow{TextId::ReviewVibratoRate,
            QT_TRANSLATE_NOOP3("Tonvara", "Vibrato (Hz)", "ReviewVibratoRate")},
    TextRow{TextId::ReviewVibratoWidth,
            QT_TRANSLATE_NOOP3("Tonvara", "Vibrato (cents)", "ReviewVibratoWidth")},
    TextRow{TextId::ReviewKind, QT_TRANSLATE_NOOP3("Tonvara", "Kind", "ReviewKind")},
    TextRow{TextId::ReviewKindNote, QT_TRANSLATE_NOOP3("Tonvara", "note", "ReviewKindNote")},
    TextRow{TextId::ReviewKindGlide, QT_TRANSLATE_NOOP3("Tonvara", "glide", "ReviewKindGlide")},
    TextRow{TextId::ReviewKindShort, QT_TRANSLATE_NOOP3("Tonvara", "short", "ReviewKindShort")},
    TextRow{TextId::PracticeReviewRecording,
            QT_TRANSLATE_NOOP3("Tonvara", "Review Recording", "PracticeReviewRecording")},
    TextRow{TextId::PracticeReviewFile,
            QT_TRANSLATE_NOOP3("Tonvara", "Review File...", "PracticeReviewFile")},
    TextRow{TextId::PlayerReview, QT_TRANSLATE_NOOP3("Tonvara", "Review", "PlayerReview")},
};

// Row i must describe id i, so a lookup is one index and a missing or misplaced row fails
// the build.
constexpr bool RowsFollowIds() {
    // The array's size is deduced from the rows written, and no id has an explicit value, so Count
    // equals the number of ids before it. This test has to stand beside the loop below, which
    // visits only rows that exist: if the last row, PlayerReview, were left out, all the others
    // would still sit at their own index and the loop alone would pass, yet looking up
    // PlayerReview would read one past the end.
    if (kRows.size() != static_cast<std::size_t>(TextId::Count)) {
        // Covers both directions: too few rows, when an id was added without its text, and too
        // many, when an id was removed or a row was entered twice.
        return false;
    }
    // With the sizes equal, checking every position for its own id also rules out duplicates and
    // gaps, since an id entered twice must stand at an index that is not its value at least once.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Ids count up from 0 in the order the enum lists them, so a row's index must equal its
        // id's value. For example, NoRecordedData is 2 and SaveCannotCreateFile is 3; with their
        // two rows swapped, i = 2 meets an id of 3 and the check fails. Without it the program
        // would build and show each of the two messages in place of the other.
        if (static_cast<std::size_t>(kRows[i].id) != i) {
            return false;
        }
    }
    // Reached only when every id below Count has exactly one row and that row stands at the id's
    // own value, which is what the unchecked indexing in Text and IsTranslated rests on.
    return true;
}
// Evaluated while compiling, so the check costs nothing at run time. A new id therefore has to go
// into the enum and into kRows at the same relative place, and moving an id within the enum means
// moving its row too. The assertion does not say which row is wrong; comparing the two lists from
// the top finds the first that differs.
static_assert(RowsFollowIds(), "one row per TextId, in TextId order");

// Must be spelled exactly like the first argument of each QT_TRANSLATE_NOOP3 above. Qt's
// extraction tool reads that argument from the source as a literal and files the text under it, so
// the rows cannot use this constant instead. If the two differ, the lookup searches a context that
// holds none of these texts and everything stays English, without any error.
constexpr char kContext[] = "Tonvara";

// Every text in one language, translated once from the catalogue compiled into the program; a
// text the catalogue lacks stays English.
struct Language {
    // Indexed by the value of TextId, like kRows, whose size it takes so that the two cannot
    // differ in length. The strings hold UTF-8 and are owned here. Text returns views into them,
    // so no element may be assigned, and no Language moved, once it can be reached from outside;
    // either could leave a caller's view pointing at freed or changed memory.
    std::array<std::string, kRows.size()> texts;
    // Kept separately because the text alone cannot tell: a catalogue may translate a text into
    // the very same characters, which still counts as translated, while a fallback copy of the
    // English does not.
    std::array<bool, kRows.size()> translated{};
};

// Builds the full set of texts for one catalogue, given as a path into the program's resources.
// Everything is translated at once rather than on demand, so that later lookups find finished
// strings and need no lock. It has no way to report failure: a catalogue that does not load gives
// a complete Language with English texts and every flag false, which IsTranslated then makes
// visible.
Language Translated(const QString& catalogue) {
    // Used only as a reader and never installed on the application, so this does not affect what
    // tr() returns elsewhere. It is destroyed on return, which is why the results are copied into
    // strings of their own.
    QTranslator translator;
    // False when the resource is not there or is not a valid catalogue. The result is remembered
    // instead of returning early, because the loop below still has to fill in the English texts;
    // otherwise every text would be an empty string.
    const bool loaded = translator.load(catalogue);
    Language language;
    // Runs over all rows even when nothing was loaded, so no element is left at its default. The
    // same i serves kRows, texts and translated, which keeps the three in step with TextId.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const SourceText& source = kRows[i].source;
        // An entry is found by context, English text and id name together. For MetronomeStart the
        // search is for "Tonvara", "Start" and "MetronomeStart". An entry that is not found gives
        // an empty QString, the same value used when the catalogue did not load, so the lines
        // below need to handle only one kind of failure.
        const QString text =
            loaded ? translator.translate(kContext, source.english, source.id) : QString();
        // An empty string covers three cases alike: no catalogue, no entry, and an entry whose
        // translation is empty. None of the source texts is itself empty, so an empty result
        // cannot be a proper translation.
        language.translated[i] = !text.isEmpty();
        // Uses the same condition as the flag above, so the flag is false exactly when the stored
        // text is the English one. toStdString converts from Qt's UTF-16 to UTF-8, the encoding
        // promised to callers; the fallback copies the literal's bytes unchanged.
        language.texts[i] = text.isEmpty() ? std::string(source.english) : text.toStdString();
    }
    // Returned by value into the static that keeps it. No view of its strings exists yet, so it
    // does not matter whether the object is moved or built in place.
    return language;
}

// Built on first use, then only read: safe from any thread.
const Language* TranslatedInto(UiLanguage language) {
    // A function-level static is initialised once, by the first call to get here, and C++ makes
    // other threads arriving meanwhile wait until it is finished. After that the const object
    // needs no locking. The first call bears the cost of loading and translating whichever
    // language it asks for, English included, because both statics stand before the switch. They
    // are destroyed when the program exits, so a destructor running later than theirs must not use
    // a view taken from them.
    static const Language chinese = Translated(QStringLiteral(":/i18n/tonvara_zh_CN.qm"));
    // Built by the same first call, after the Chinese one. A further language needs a static like
    // this, a case in the switch below, an enumerator in UiLanguage and a catalogue under the path
    // named here.
    static const Language japanese = Translated(QStringLiteral(":/i18n/tonvara_ja.qm"));
    // There is no default case on purpose of the check it allows: compilers that warn about
    // unhandled enumerators can then point here when a language is added. A value without a case
    // falls through to the null result and is shown in English.
    switch (language) {
        case UiLanguage::Chinese:
            return &chinese;
        case UiLanguage::Japanese:
            return &japanese;
        // English has no Language of its own, since its texts are already in kRows; leaving the
        // switch gives null, which both callers take to mean the source table.
        case UiLanguage::English:
            break;
    }
    // Null is an ordinary answer and not an error, so each caller has to test for it before
    // reading texts or flags.
    return nullptr;
}

}  // namespace

// Returns a view into storage that outlasts the call, either a literal or a string held by a
// static, so nothing is allocated per lookup and callers may keep the view while the program runs.
// For example, NoRecordedData is index 2: in English that gives "No data recorded." from kRows[2],
// in Japanese texts[2] of the Japanese set, which is the same English sentence if the catalogue
// has no entry for it.
std::string_view Text(TextId id, UiLanguage language) {
    // The id must be a real one, below Count. Count itself, or a number cast to TextId, is not
    // checked here and would index past the end of the arrays.
    const auto index = static_cast<std::size_t>(id);
    const Language* translated = TranslatedInto(language);
    // The explicit string_view matters. The two branches would otherwise be a std::string and a
    // const char*, whose common type is std::string; the expression would then make a temporary
    // string, and the returned view would point into it after its destruction. With the view
    // named, the literal is converted to a view as well and neither text is copied.
    return translated ? std::string_view(translated->texts[index]) : kRows[index].source.english;
}

// Tells a real translation from the English fallback, which Text alone cannot show. With a
// catalogue that failed to load it answers false for every id of that language, while Text goes on
// returning readable English.
bool IsTranslated(TextId id, UiLanguage language) {
    // Takes the same route as Text, so the flag read here belongs to the same set of strings that
    // Text would return from. It too triggers the loading of both catalogues if it is the first
    // call.
    const Language* translated = TranslatedInto(language);
    // The null test has to come first: for English it answers true and the short-circuit keeps the
    // pointer from being followed. Only Chinese and Japanese reach the flag, under the same
    // precondition on id as in Text.
    return !translated || translated->translated[static_cast<std::size_t>(id)];
}

}  // namespace tonvara
