#include "app/texts.h"

#include <array>
#include <cstddef>

namespace tonvara {
namespace {

struct TextRow {
    TextId id;
    std::string_view english;
    std::string_view chinese;
    std::string_view japanese;
};

// The English texts keep the wording (and spelling) the program has always shown.
constexpr std::array kRows{
    TextRow{TextId::MainWindowTitle, "Tonvara", "Tonvara 通娃拉", "Tonvara 通娃羅"},

    TextRow{TextId::NotEnoughMemoryForRecording,
            "No enough memory space for redording. \nPlease set the recording time shorter.",
            "没有足够的录音用内存,请你把录音时间缩短。",
            "録音用のメモリ容量が足りないので、録音時間を短くしてください。"},
    TextRow{TextId::NoRecordedData, "No data recored.", "没有录音数据。",
            "録音データはありません。"},
    TextRow{TextId::SaveCannotCreateFile, "The file cannot be created.", "无法创建文件。",
            "ファイルを作成できません。"},
    TextRow{TextId::SaveWriteIncomplete, "The file could not be written completely.",
            "文件未能完整写入。", "ファイルを最後まで書き込めませんでした。"},
    TextRow{TextId::RecordTimeSecondsSuffix, " Seconds", " 秒", " 秒"},
    TextRow{TextId::RecordTimeMinuteSuffix, " Minute", " 分", " 分"},
    TextRow{TextId::RecordTimeMinutesSuffix, " Minutes", " 分", " 分"},

    TextRow{TextId::TooltipRecord, "Start Repeatable Recording", "开始循环录音", "繰返録音開始"},
    TextRow{TextId::TooltipStopRecording, "Stop Recording", "停止录音", "録音停止"},
    TextRow{TextId::TooltipPlayRecording, "Play Recorded data", "播放录音", "録音データ再生"},
    TextRow{TextId::TooltipSaveRecording, "Save Recorded data", "保存录音", "ファイル保存"},
    TextRow{TextId::TooltipInnerStringTone, "Play the sound of the inner string", "播放内弦空弦音",
            "内弦の開放音を鳴らす"},
    TextRow{TextId::TooltipOuterStringTone, "Play the sound of the outer string", "播放外弦空弦音",
            "外弦の開放音を鳴らす"},
    TextRow{TextId::TooltipMetronome, "Start the metronome", "启动节拍器", "メトロノーム開始"},
    TextRow{TextId::TooltipParameters, "Set the parameters", "设定参数", "パラメータ設定"},
    TextRow{TextId::TooltipAbout, "Show version", "版本信息", "バージョン情報"},

    TextRow{TextId::HarmonicsTitle, "Select Fundamental Tone", "选择泛音基音",
            "ハーモニクス基音選択"},
    TextRow{TextId::HarmonicsByOrder, "Display Harmonics By Order", "用倍率显示泛音",
            "倍率でハーモニクス表示"},
    TextRow{TextId::HarmonicsByInterval, "Display Harmonics By Interval", "用音程显示泛音",
            "音程でハーモニクス表示"},

    TextRow{TextId::BarKey, "Key", "主调", "キー"},
    TextRow{TextId::BarAmplitude, "Amplitude", "幅度", "振幅"},
    TextRow{TextId::BarNotation, "Notation", "唱名", "移動ド表示"},
    TextRow{TextId::BarFullScreen, "Full Screen", "全屏幕显示", "全画面表示"},
    TextRow{TextId::BarScaleTraining, "Scale Training", "音阶训练", "音階訓練"},

    TextRow{TextId::InnerOpenStringCaption, "(Inner Open String)", "(内弦空弦)", "(内弦開放弦)"},
    TextRow{TextId::OuterOpenStringCaption, "(Outer Open String)", "(外弦空弦)", "(外弦開放弦)"},

    TextRow{TextId::ParameterCaption, "Set Parameter", "设定参数", "パラメータ設定"},
    TextRow{TextId::ParameterDefault, "Default", "默认", "デフォルト"},
    TextRow{TextId::ParameterFrequencyOfA4, "Frequency of (A4) ", "频率(A4)", "周波数(A4)"},
    TextRow{TextId::ParameterOpenStringTuning, "Open String Tuning", "空弦音高", "開放弦音高"},
    TextRow{TextId::ParameterRecordTime, "Record Time", "录音时间", "録音時間"},
    TextRow{TextId::ParameterRepeating, "Repeating", "循环录音", "繰返録音"},
    TextRow{TextId::ParameterSetMicVolume, "Set Mic Volume", "設定麦克风音量", "マイク音量設定"},
    TextRow{TextId::ParameterPrecisionAnalysis, "Precision analysis", "精确分析", "精密解析"},
    TextRow{TextId::StringListInnerPrefix, "String Inner:", "内弦:", "内弦:"},
    TextRow{TextId::StringListOuterPrefix, "Outer:", "外弦:", "外弦:"},
    TextRow{TextId::StringListErhuMark, "  (Erhu)", "  (二胡)", "  (二胡)"},
    TextRow{TextId::StringListZhonghuMark, "  (Zhonghu)", "  (中胡)", "  (中胡)"},
    TextRow{TextId::ParameterInput, "Input", "输入", "入力"},
    TextRow{TextId::ParameterInputDefault, "Default", "默认", "デフォルト"},

    TextRow{TextId::MicVolumeCaption, "Set Volume", "設定麦克风音量", "マイク音量設定"},

    TextRow{TextId::MetronomeCaption, "Metronome", "节拍器", "メトロノーム"},
    TextRow{TextId::MetronomeTempo, "Tempo", "速度", "テンポ"},
    TextRow{TextId::MetronomeMeter, "Meter", "拍子", "拍子"},
    TextRow{TextId::MetronomeStart, "Start", "開始", "開始"},
    TextRow{TextId::MetronomeStop, "Stop", "停止", "停止"},

    TextRow{TextId::PlayerCaption, "MP3 Player", "MP3 播放器", "MP3 プレーヤー"},

    TextRow{TextId::TrainingCaption, "Scale Training", "音阶训练", "音階訓練"},
    TextRow{TextId::TrainingKey, "Key", "主调", "キー"},
    TextRow{TextId::TrainingScale, "Scale", "音阶", "音階"},
    TextRow{TextId::TrainingStart, "Start", "开始", "開始"},
    TextRow{TextId::TrainingStop, "Stop", "停止", "停止"},
    TextRow{TextId::TrainingSevenNotes, "7 Notes", "七音", "七音"},
    TextRow{TextId::TrainingFiveNotes, "5 NOtes", "五音", "五音"},
    TextRow{TextId::TrainingAverageFormat, "Average %d (cent)", "平均 %d (音分)", "平均 %d セント"},
    TextRow{TextId::TrainingCentSuffix, "(cent)", "(音分)", "(セント)"},
    TextRow{TextId::TrainingNoteLength, "Note Length", "每音时长", "一音の長さ"},
    TextRow{TextId::TrainingSecondsFormat, "%d s", "%d 秒", "%d 秒"},

    TextRow{TextId::BarProfile, "Intonation", "音律", "音律"},
    TextRow{TextId::ProfileEqual, "Equal", "十二平均律", "平均律"},
    TextRow{TextId::ProfilePythagorean, "Pythagorean", "五度相生律", "ピタゴラス律"},
    TextRow{TextId::ProfileJust, "Just", "纯律", "純正律"},
    TextRow{TextId::ProfileCustom, "Custom", "自定义", "カスタム"},
    TextRow{TextId::ProfileScalaFile, "Scala File...", "Scala 文件...", "Scala ファイル..."},
    TextRow{TextId::ProfileEditCustom, "Edit...", "编辑...", "編集..."},
    TextRow{TextId::CustomProfileCaption, "Custom Intonation", "自定义音律", "カスタム音律"},
    TextRow{TextId::CustomProfileCents, "Cents from equal", "与平均律之差(音分)",
            "平均律との差(セント)"},
    TextRow{TextId::ScalaFileFilter, "Scala scales (*.scl)", "Scala 音阶 (*.scl)",
            "Scala 音階 (*.scl)"},
    TextRow{TextId::ProfileCannotBeUsed, "This intonation file cannot be used:",
            "无法使用此音律文件:", "この音律ファイルは使えません:"},

    TextRow{TextId::BarDrone, "Drone", "持续音", "ドローン"},
    TextRow{TextId::DroneInnerString, "Inner String", "内弦", "内弦"},
    TextRow{TextId::DroneOuterString, "Outer String", "外弦", "外弦"},
    TextRow{TextId::DroneOctave, "Octave", "八度", "オクターブ"},
    TextRow{TextId::DroneVolume, "Volume", "音量", "音量"},

    TextRow{TextId::BarPractice, "Practice", "练习", "練習"},

    TextRow{TextId::PracticeCaption, "Practice", "练习记录", "練習記録"},
    TextRow{TextId::PracticeSessionTab, "This session", "本次练习", "今回の練習"},
    TextRow{TextId::PracticeHistoryTab, "History", "历史", "履歴"},
    TextRow{TextId::PracticeNotation, "Notation", "记谱", "表記"},
    TextRow{TextId::PracticeExport, "Export", "导出", "書き出し"},
    TextRow{TextId::PracticeExportDegrees, "Degrees per session (CSV)...",
            "每次练习的各音级 (CSV)...", "練習ごとの音度 (CSV)..."},
    TextRow{TextId::PracticeExportNotes, "Every note (CSV)...", "每个音 (CSV)...",
            "すべての音 (CSV)..."},
    TextRow{TextId::PracticeExportPicture, "Picture (PNG)...", "图片 (PNG)...", "画像 (PNG)..."},
    TextRow{TextId::PracticeReset, "Reset history...", "清除历史...", "履歴を消去..."},
    TextRow{TextId::PracticeResetQuestion,
            "Forget every practice session and scale-training run kept so far?",
            "要删除至今保存的所有练习和音阶训练记录吗?",
            "これまでに保存したすべての練習と音階訓練の記録を消去しますか?"},
    TextRow{TextId::PracticeNoNotes, "Play a note and hold it: each steady note is counted here.",
            "请拉一个音并保持住:每个稳定的音都会在这里统计。",
            "音を弾いて伸ばしてください。安定した音がここに数えられます。"},
    TextRow{TextId::PracticeNeedsPrecision,
            "Practice is kept with the precision analysis: choose \"Precision analysis\" in the "
            "parameter dialog.",
            "练习记录需要精确分析:请在参数对话框中选择\"精确分析\"。",
            "練習の記録には精密解析が必要です。パラメータ画面で「精密解析」を選んでください。"},
    TextRow{TextId::PracticeNoHistory, "No practice kept in the last weeks.",
            "最近几周没有练习记录。", "ここ数週間の練習記録はありません。"},
    TextRow{TextId::PracticeTimeline, "Every steady note of this session", "本次练习的每个稳定音",
            "今回の練習の安定した音"},
    TextRow{TextId::PracticeDailyMean, "Mean deviation per day", "每天的平均偏差",
            "一日ごとの平均のずれ"},
    TextRow{TextId::PracticeTrainingMean, "Scale training average", "音阶训练平均",
            "音階訓練の平均"},
    TextRow{TextId::PracticeCents, "cents", "音分", "セント"},
    TextRow{TextId::PracticeExportFailed, "%s could not be written.", "无法写入 %s。",
            "%s に書き込めませんでした。"},

    TextRow{TextId::HistorySetAside,
            "The practice history %s could not be read. It was kept as %s, and a new history "
            "was started.",
            "无法读取练习记录 %s。原文件已保存为 %s,并已开始新的记录。",
            "練習記録 %s を読み込めませんでした。元のファイルは %s として残し、新しい記録を始め"
            "ました。"},
    TextRow{TextId::HistoryUnavailable,
            "The practice history %s cannot be opened. The tuner works on without keeping "
            "practice.",
            "无法打开练习记录 %s。调音器照常工作,但不保存练习记录。",
            "練習記録 %s を開けません。チューナーは練習を記録せずに動作を続けます。"},
    TextRow{TextId::HistoryNewer,
            "The practice history %s was written by a newer Tonvara. It is left as it is, and "
            "practice is not kept in this run.",
            "练习记录 %s 是由较新版本的 Tonvara 写入的。该文件保持不变,本次运行不保存练习记录。",
            "練習記録 %s は新しい Tonvara で書かれています。ファイルはそのままにし、今回は練習を"
            "記録しません。"},
    TextRow{TextId::HistoryFailed,
            "The practice history %s could not be written. The tuner works on without keeping "
            "practice until the next start.",
            "无法写入练习记录 %s。在下次启动之前,调音器照常工作但不保存练习记录。",
            "練習記録 %s に書き込めませんでした。次に起動するまで、チューナーは練習を記録せずに"
            "動作を続けます。"},
};

// Row i must describe id i, so a lookup is one index and a missing or misplaced row fails
// the build.
constexpr bool RowsFollowIds() {
    if (kRows.size() != static_cast<std::size_t>(TextId::Count)) {
        return false;
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsFollowIds(), "one row per TextId, in TextId order");

}  // namespace

std::string_view Text(TextId id, UiLanguage language) {
    const TextRow& row = kRows[static_cast<std::size_t>(id)];
    switch (language) {
        case UiLanguage::Chinese:
            return row.chinese;
        case UiLanguage::Japanese:
            return row.japanese;
        case UiLanguage::English:
            break;
    }
    return row.english;
}

}  // namespace tonvara
