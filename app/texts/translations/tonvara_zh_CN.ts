<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Tonvara</name>
    <message>
        <source>Tonvara</source>
        <comment>MainWindowTitle</comment>
        <translation>Tonvara 通娃拉</translation>
    </message>
    <message>
        <source>Not enough memory for recording.
Please set a shorter record time.</source>
        <comment>NotEnoughMemoryForRecording</comment>
        <translation>没有足够的录音用内存,请你把录音时间缩短。</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <comment>NoRecordedData</comment>
        <translation>没有录音数据。</translation>
    </message>
    <message>
        <source>The file cannot be created.</source>
        <comment>SaveCannotCreateFile</comment>
        <translation>无法创建文件。</translation>
    </message>
    <message>
        <source>The file could not be written completely.</source>
        <comment>SaveWriteIncomplete</comment>
        <translation>文件未能完整写入。</translation>
    </message>
    <message>
        <source> Seconds</source>
        <comment>RecordTimeSecondsSuffix</comment>
        <translation> 秒</translation>
    </message>
    <message>
        <source> Minute</source>
        <comment>RecordTimeMinuteSuffix</comment>
        <translation> 分</translation>
    </message>
    <message>
        <source> Minutes</source>
        <comment>RecordTimeMinutesSuffix</comment>
        <translation> 分</translation>
    </message>
    <message>
        <source>Start Repeatable Recording</source>
        <comment>TooltipRecord</comment>
        <translation>开始循环录音</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <comment>TooltipStopRecording</comment>
        <translation>停止录音</translation>
    </message>
    <message>
        <source>Play recorded data</source>
        <comment>TooltipPlayRecording</comment>
        <translation>播放录音</translation>
    </message>
    <message>
        <source>Save recorded data</source>
        <comment>TooltipSaveRecording</comment>
        <translation>保存录音</translation>
    </message>
    <message>
        <source>Play the sound of the inner string</source>
        <comment>TooltipInnerStringTone</comment>
        <translation>播放内弦空弦音</translation>
    </message>
    <message>
        <source>Play the sound of the outer string</source>
        <comment>TooltipOuterStringTone</comment>
        <translation>播放外弦空弦音</translation>
    </message>
    <message>
        <source>Start the metronome</source>
        <comment>TooltipMetronome</comment>
        <translation>启动节拍器</translation>
    </message>
    <message>
        <source>Set the parameters</source>
        <comment>TooltipParameters</comment>
        <translation>设定参数</translation>
    </message>
    <message>
        <source>Show version</source>
        <comment>TooltipAbout</comment>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>Select Fundamental Tone</source>
        <comment>HarmonicsTitle</comment>
        <translation>选择泛音基音</translation>
    </message>
    <message>
        <source>Display Harmonics By Order</source>
        <comment>HarmonicsByOrder</comment>
        <translation>用倍率显示泛音</translation>
    </message>
    <message>
        <source>Display Harmonics By Interval</source>
        <comment>HarmonicsByInterval</comment>
        <translation>用音程显示泛音</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>BarKey</comment>
        <translation>主调</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <comment>BarAmplitude</comment>
        <translation>幅度</translation>
    </message>
    <message>
        <source>Notation</source>
        <comment>BarNotation</comment>
        <translation>唱名</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <comment>BarFullScreen</comment>
        <translation>全屏幕显示</translation>
    </message>
    <message>
        <source>Scale Training</source>
        <comment>BarScaleTraining</comment>
        <translation>音阶训练</translation>
    </message>
    <message>
        <source>(Inner Open String)</source>
        <comment>InnerOpenStringCaption</comment>
        <translation>(内弦空弦)</translation>
    </message>
    <message>
        <source>(Outer Open String)</source>
        <comment>OuterOpenStringCaption</comment>
        <translation>(外弦空弦)</translation>
    </message>
    <message>
        <source>Set Parameter</source>
        <comment>ParameterCaption</comment>
        <translation>设定参数</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>ParameterDefault</comment>
        <translation>默认</translation>
    </message>
    <message>
        <source>Frequency of (A4) </source>
        <comment>ParameterFrequencyOfA4</comment>
        <translation>频率(A4)</translation>
    </message>
    <message>
        <source>Open String Tuning</source>
        <comment>ParameterOpenStringTuning</comment>
        <translation>空弦音高</translation>
    </message>
    <message>
        <source>Record Time</source>
        <comment>ParameterRecordTime</comment>
        <translation>录音时间</translation>
    </message>
    <message>
        <source>Repeating</source>
        <comment>ParameterRepeating</comment>
        <translation>循环录音</translation>
    </message>
    <message>
        <source>Set Mic Volume</source>
        <comment>ParameterSetMicVolume</comment>
        <translation>設定麦克风音量</translation>
    </message>
    <message>
        <source>Precision analysis</source>
        <comment>ParameterPrecisionAnalysis</comment>
        <translation>精确分析</translation>
    </message>
    <message>
        <source>String Inner:</source>
        <comment>StringListInnerPrefix</comment>
        <translation>内弦:</translation>
    </message>
    <message>
        <source>Outer:</source>
        <comment>StringListOuterPrefix</comment>
        <translation>外弦:</translation>
    </message>
    <message>
        <source>  (Erhu)</source>
        <comment>StringListErhuMark</comment>
        <translation>  (二胡)</translation>
    </message>
    <message>
        <source>  (Zhonghu)</source>
        <comment>StringListZhonghuMark</comment>
        <translation>  (中胡)</translation>
    </message>
    <message>
        <source>Input</source>
        <comment>ParameterInput</comment>
        <translation>输入</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>ParameterInputDefault</comment>
        <translation>默认</translation>
    </message>
    <message>
        <source>Set Volume</source>
        <comment>MicVolumeCaption</comment>
        <translation>設定麦克风音量</translation>
    </message>
    <message>
        <source>Metronome</source>
        <comment>MetronomeCaption</comment>
        <translation>节拍器</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>MetronomeTempo</comment>
        <translation>速度</translation>
    </message>
    <message>
        <source>Meter</source>
        <comment>MetronomeMeter</comment>
        <translation>拍子</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>MetronomeStart</comment>
        <translation>開始</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>MetronomeStop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>MP3 Player</source>
        <comment>PlayerCaption</comment>
        <translation>MP3 播放器</translation>
    </message>
    <message>
        <source>Scale Training</source>
        <comment>TrainingCaption</comment>
        <translation>音阶训练</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>TrainingKey</comment>
        <translation>主调</translation>
    </message>
    <message>
        <source>Scale</source>
        <comment>TrainingScale</comment>
        <translation>音阶</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>TrainingStart</comment>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>TrainingStop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>7 Notes</source>
        <comment>TrainingSevenNotes</comment>
        <translation>七音</translation>
    </message>
    <message>
        <source>5 Notes</source>
        <comment>TrainingFiveNotes</comment>
        <translation>五音</translation>
    </message>
    <message>
        <source>Average %d (cent)</source>
        <comment>TrainingAverageFormat</comment>
        <translation>平均 %d (音分)</translation>
    </message>
    <message>
        <source>(cent)</source>
        <comment>TrainingCentSuffix</comment>
        <translation>(音分)</translation>
    </message>
    <message>
        <source>Note Length</source>
        <comment>TrainingNoteLength</comment>
        <translation>每音时长</translation>
    </message>
    <message>
        <source>%d s</source>
        <comment>TrainingSecondsFormat</comment>
        <translation>%d 秒</translation>
    </message>
    <message>
        <source>Intonation</source>
        <comment>BarProfile</comment>
        <translation>音律</translation>
    </message>
    <message>
        <source>Equal</source>
        <comment>ProfileEqual</comment>
        <translation>十二平均律</translation>
    </message>
    <message>
        <source>Pythagorean</source>
        <comment>ProfilePythagorean</comment>
        <translation>五度相生律</translation>
    </message>
    <message>
        <source>Just</source>
        <comment>ProfileJust</comment>
        <translation>纯律</translation>
    </message>
    <message>
        <source>Custom</source>
        <comment>ProfileCustom</comment>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Scala File...</source>
        <comment>ProfileScalaFile</comment>
        <translation>Scala 文件...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <comment>ProfileEditCustom</comment>
        <translation>编辑...</translation>
    </message>
    <message>
        <source>Custom Intonation</source>
        <comment>CustomProfileCaption</comment>
        <translation>自定义音律</translation>
    </message>
    <message>
        <source>Cents from equal</source>
        <comment>CustomProfileCents</comment>
        <translation>与平均律之差(音分)</translation>
    </message>
    <message>
        <source>Scala scales (*.scl)</source>
        <comment>ScalaFileFilter</comment>
        <translation>Scala 音阶 (*.scl)</translation>
    </message>
    <message>
        <source>This intonation file cannot be used:</source>
        <comment>ProfileCannotBeUsed</comment>
        <translation>无法使用此音律文件:</translation>
    </message>
    <message>
        <source>Drone</source>
        <comment>BarDrone</comment>
        <translation>持续音</translation>
    </message>
    <message>
        <source>Inner String</source>
        <comment>DroneInnerString</comment>
        <translation>内弦</translation>
    </message>
    <message>
        <source>Outer String</source>
        <comment>DroneOuterString</comment>
        <translation>外弦</translation>
    </message>
    <message>
        <source>Octave</source>
        <comment>DroneOctave</comment>
        <translation>八度</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>DroneVolume</comment>
        <translation>音量</translation>
    </message>
    <message>
        <source>Practice</source>
        <comment>BarPractice</comment>
        <translation>练习</translation>
    </message>
    <message>
        <source>Practice</source>
        <comment>PracticeCaption</comment>
        <translation>练习记录</translation>
    </message>
    <message>
        <source>This session</source>
        <comment>PracticeSessionTab</comment>
        <translation>本次练习</translation>
    </message>
    <message>
        <source>History</source>
        <comment>PracticeHistoryTab</comment>
        <translation>历史</translation>
    </message>
    <message>
        <source>Export</source>
        <comment>PracticeExport</comment>
        <translation>导出</translation>
    </message>
    <message>
        <source>Degrees per session (CSV)...</source>
        <comment>PracticeExportDegrees</comment>
        <translation>每次练习的各音级 (CSV)...</translation>
    </message>
    <message>
        <source>Every note (CSV)...</source>
        <comment>PracticeExportNotes</comment>
        <translation>每个音 (CSV)...</translation>
    </message>
    <message>
        <source>Picture (PNG)...</source>
        <comment>PracticeExportPicture</comment>
        <translation>图片 (PNG)...</translation>
    </message>
    <message>
        <source>Reset history...</source>
        <comment>PracticeReset</comment>
        <translation>清除历史...</translation>
    </message>
    <message>
        <source>Forget every practice session and scale-training run kept so far?</source>
        <comment>PracticeResetQuestion</comment>
        <translation>要删除至今保存的所有练习和音阶训练记录吗?</translation>
    </message>
    <message>
        <source>Forget</source>
        <comment>PracticeResetAnswer</comment>
        <translation>删除</translation>
    </message>
    <message>
        <source>Keep</source>
        <comment>PracticeKeepAnswer</comment>
        <translation>保留</translation>
    </message>
    <message>
        <source>Play a note and hold it: each steady note is counted here.</source>
        <comment>PracticeNoNotes</comment>
        <translation>请拉一个音并保持住:每个稳定的音都会在这里统计。</translation>
    </message>
    <message>
        <source>No practice kept in the last weeks.</source>
        <comment>PracticeNoHistory</comment>
        <translation>最近几周没有练习记录。</translation>
    </message>
    <message>
        <source>Every steady note of this session</source>
        <comment>PracticeTimeline</comment>
        <translation>本次练习的每个稳定音</translation>
    </message>
    <message>
        <source>Mean deviation per day</source>
        <comment>PracticeDailyMean</comment>
        <translation>每天的平均偏差</translation>
    </message>
    <message>
        <source>Scale training average</source>
        <comment>PracticeTrainingMean</comment>
        <translation>音阶训练平均</translation>
    </message>
    <message>
        <source>cents</source>
        <comment>PracticeCents</comment>
        <translation>音分</translation>
    </message>
    <message>
        <source>%s could not be written.</source>
        <comment>PracticeExportFailed</comment>
        <translation>无法写入 %s。</translation>
    </message>
    <message>
        <source>The practice history %s could not be read. It was kept as %s, and a new history was started.</source>
        <comment>HistorySetAside</comment>
        <translation>无法读取练习记录 %s。原文件已保存为 %s,并已开始新的记录。</translation>
    </message>
    <message>
        <source>The practice history %s cannot be opened. The tuner works on without keeping practice.</source>
        <comment>HistoryUnavailable</comment>
        <translation>无法打开练习记录 %s。调音器照常工作,但不保存练习记录。</translation>
    </message>
    <message>
        <source>The practice history %s was written by a newer Tonvara. It is left as it is, and practice is not kept in this run.</source>
        <comment>HistoryNewer</comment>
        <translation>练习记录 %s 是由较新版本的 Tonvara 写入的。该文件保持不变,本次运行不保存练习记录。</translation>
    </message>
    <message>
        <source>The practice history %s could not be written. The tuner works on without keeping practice until the next start.</source>
        <comment>HistoryFailed</comment>
        <translation>无法写入练习记录 %s。在下次启动之前,调音器照常工作但不保存练习记录。</translation>
    </message>
    <message>
        <source>Tuning Meter</source>
        <comment>MeterName</comment>
        <translation>音准表</translation>
    </message>
    <message>
        <source>Shows how many cents the note played is off its pitch; click it for the version</source>
        <comment>MeterDescription</comment>
        <translation>显示所奏音偏离准确音高的音分数；点击可查看版本</translation>
    </message>
    <message>
        <source>Scale Graph</source>
        <comment>GraphName</comment>
        <translation>音阶图</translation>
    </message>
    <message>
        <source>The notes of the key and the pitch being played; click a note to hear it</source>
        <comment>GraphDescription</comment>
        <translation>调内各音与正在演奏的音高；点击音符可听其声音</translation>
    </message>
    <message>
        <source>Drone Note</source>
        <comment>DroneNote</comment>
        <translation>持续音的音名</translation>
    </message>
    <message>
        <source>Notes to Play</source>
        <comment>TrainingNoteList</comment>
        <translation>要演奏的音</translation>
    </message>
    <message>
        <source>Playing Position</source>
        <comment>PlayerPosition</comment>
        <translation>播放位置</translation>
    </message>
    <message>
        <source>%s to %s</source>
        <comment>PracticeDateRange</comment>
        <translation>%s 至 %s</translation>
    </message>
    <message>
        <source>Pieces</source>
        <comment>BarPieces</comment>
        <translation>乐曲</translation>
    </message>
    <message>
        <source>Pieces: play along</source>
        <comment>PiecesCaption</comment>
        <translation>乐曲：跟谱演奏</translation>
    </message>
    <message>
        <source>Score</source>
        <comment>PiecesScore</comment>
        <translation>乐谱</translation>
    </message>
    <message>
        <source>Piece</source>
        <comment>PiecesPiece</comment>
        <translation>乐曲</translation>
    </message>
    <message>
        <source>Open...</source>
        <comment>PiecesOpen</comment>
        <translation>打开...</translation>
    </message>
    <message>
        <source>Scores (*.jianpu *.txt *.musicxml *.xml *.mxl)</source>
        <comment>PiecesOpenFilter</comment>
        <translation>乐谱 (*.jianpu *.txt *.musicxml *.xml *.mxl)</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>PiecesTempo</comment>
        <translation>速度</translation>
    </message>
    <message>
        <source>Free</source>
        <comment>PiecesFree</comment>
        <translation>自由</translation>
    </message>
    <message>
        <source>In time</source>
        <comment>PiecesInTime</comment>
        <translation>合拍</translation>
    </message>
    <message>
        <source>Count-in</source>
        <comment>PiecesCountIn</comment>
        <translation>预备拍</translation>
    </message>
    <message>
        <source>Metronome</source>
        <comment>PiecesMetronome</comment>
        <translation>节拍器</translation>
    </message>
    <message>
        <source>Drone</source>
        <comment>PiecesDrone</comment>
        <translation>持续音</translation>
    </message>
    <message>
        <source>Guide tone</source>
        <comment>PiecesGuideTone</comment>
        <translation>提示音</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>PiecesStart</comment>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>PiecesStop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>Whole piece</source>
        <comment>PiecesWholePiece</comment>
        <translation>全曲</translation>
    </message>
    <message>
        <source>Bars %1 to %2</source>
        <comment>PiecesLoopBars</comment>
        <translation>第 %1 至 %2 小节</translation>
    </message>
    <message>
        <source>Bar %1 of %2</source>
        <comment>PiecesBarOf</comment>
        <translation>第 %1 小节，共 %2 小节</translation>
    </message>
    <message>
        <source>Mean deviation %1 cents, %2 missed, %3 extra</source>
        <comment>PiecesResult</comment>
        <translation>平均偏差 %1 音分，漏奏 %2，多奏 %3</translation>
    </message>
    <message>
        <source>Worst bar: %1, mean %2 cents</source>
        <comment>PiecesWorstBar</comment>
        <translation>最差小节：第 %1 小节，平均 %2 音分</translation>
    </message>
    <message>
        <source>Read past: %1</source>
        <comment>PiecesReadPast</comment>
        <translation>已略过：%1</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <comment>PiecesCannotOpen</comment>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Pieces</source>
        <comment>PracticePiecesTab</comment>
        <translation>乐曲</translation>
    </message>
    <message>
        <source>No piece played along with yet: open one with Pieces on the control bar.</source>
        <comment>PracticeNoPieces</comment>
        <translation>还没有跟谱演奏过乐曲：请用控制栏上的“乐曲”打开一首。</translation>
    </message>
    <message>
        <source>Mean deviation of each run</source>
        <comment>PracticePieceRuns</comment>
        <translation>每次演奏的平均偏差</translation>
    </message>
    <message>
        <source>Notes missed</source>
        <comment>PracticeMissedNotes</comment>
        <translation>漏奏的音</translation>
    </message>
    <message>
        <source>Weakest bars</source>
        <comment>PracticeWeakestBars</comment>
        <translation>最差的小节</translation>
    </message>
    <message>
        <source>About Tonvara</source>
        <comment>AboutTitle</comment>
        <translation>关于 Tonvara</translation>
    </message>
    <message>
        <source>Version %s </source>
        <comment>AboutVersion</comment>
        <translation>版本 %s </translation>
    </message>
    <message>
        <source>User Guide</source>
        <comment>AboutUserGuide</comment>
        <translation>用户指南</translation>
    </message>
    <message>
        <source>The user guide is not installed.</source>
        <comment>GuideNotInstalled</comment>
        <translation>未安装用户指南。</translation>
    </message>
    <message>
        <source>No program to show the user guide was found. The guide is the file %s.</source>
        <comment>GuideNotShown</comment>
        <translation>找不到能显示用户指南的程序。指南文件是 %s。</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>PlayerTempo</comment>
        <translation>速度</translation>
    </message>
    <message>
        <source>Speed of the file, its pitch kept</source>
        <comment>PlayerTempoDescription</comment>
        <translation>文件的播放速度,音高不变</translation>
    </message>
    <message>
        <source>Transpose</source>
        <comment>PlayerTranspose</comment>
        <translation>移调</translation>
    </message>
    <message>
        <source>Semitones up or down</source>
        <comment>PlayerTransposeDescription</comment>
        <translation>升高或降低的半音数</translation>
    </message>
    <message>
        <source>Part of this file is damaged: %s s of sound in all were skipped, the first at %s s.</source>
        <comment>PlayerDamageSkipped</comment>
        <translation>此文件有部分损坏：共跳过 %s 秒的声音，第一处在 %s 秒处。</translation>
    </message>
    <message>
        <source>This file changes to sound of another format at %s s; the rest is not played.</source>
        <comment>PlayerOtherFormat</comment>
        <translation>此文件在 %s 秒处变为另一种格式的声音，之后的部分不播放。</translation>
    </message>
    <message>
        <source>Loop</source>
        <comment>PlayerLoop</comment>
        <translation>循环</translation>
    </message>
    <message>
        <source>Repeat the section from A to B (key L)</source>
        <comment>PlayerLoopDescription</comment>
        <translation>反复播放从 A 到 B 的段落(L 键)</translation>
    </message>
    <message>
        <source>Loop start</source>
        <comment>PlayerLoopStart</comment>
        <translation>循环起点</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start A where the file plays (key A)</source>
        <comment>PlayerLoopStartDescription</comment>
        <translation>在当前播放处设置循环起点 A(A 键)</translation>
    </message>
    <message>
        <source>Loop end</source>
        <comment>PlayerLoopEnd</comment>
        <translation>循环终点</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end B where the file plays (key B)</source>
        <comment>PlayerLoopEndDescription</comment>
        <translation>在当前播放处设置循环终点 B(B 键)</translation>
    </message>
    <message>
        <source>Repeats</source>
        <comment>PlayerLoopRepeats</comment>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>How many times the section plays before the file goes on</source>
        <comment>PlayerLoopRepeatsDescription</comment>
        <translation>段落播放几遍后文件继续往下播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>PlayerLoopPause</comment>
        <translation>停顿</translation>
    </message>
    <message>
        <source>Silence between two passes of the section</source>
        <comment>PlayerLoopPauseDescription</comment>
        <translation>段落两遍之间的静音</translation>
    </message>
    <message>
        <source>Loop markers</source>
        <comment>PlayerLoopMarkers</comment>
        <translation>循环标记</translation>
    </message>
    <message>
        <source>Drag A or B; Left and Right move the chosen marker, Space chooses the other</source>
        <comment>PlayerLoopMarkersDescription</comment>
        <translation>拖动 A 或 B;左右键移动所选标记,空格键选另一个</translation>
    </message>
    <message>
        <source>Strobe</source>
        <comment>StrobeName</comment>
        <translation>频闪</translation>
    </message>
    <message>
        <source>Bands drift right while the note is sharp and left while it is flat, faster the further off, and stand still in tune; click it for the version</source>
        <comment>StrobeDescription</comment>
        <translation>音偏高时条纹向右移动，偏低时向左移动，偏得越多移动越快，音准时静止；点击可查看版本</translation>
    </message>
    <message>
        <source>Strobe</source>
        <comment>StrobeToggle</comment>
        <translation>频闪</translation>
    </message>
    <message>
        <source>Shows the strobe in place of the needle, or the needle again</source>
        <comment>StrobeToggleDescription</comment>
        <translation>以频闪代替指针显示，或再显示指针</translation>
    </message>
    <message>
        <source>The practice history %s is in use by another program. Nothing is lost: what you play is kept and written as soon as it is free.</source>
        <comment>HistoryBusy</comment>
        <translation>练习记录 %s 正被另一个程序使用。不会丢失任何内容：您演奏的内容会保留下来，一旦可用即写入。</translation>
    </message>
    <message>
        <source>String Mode</source>
        <comment>BarStringMode</comment>
        <translation>弦式</translation>
    </message>
    <message>
        <source>Which degrees of the key the inner and outer open strings are; choosing a mode sets 1 =</source>
        <comment>StringModeTip</comment>
        <translation>内外两根空弦分别是调中的哪个音级；选择弦式即设定 1 =</translation>
    </message>
    <message>
        <source>In this key the open strings are not both in the scale; choosing a mode sets 1 =</source>
        <comment>StringModeNone</comment>
        <translation>此调中两根空弦并不都在音阶内；选择弦式即设定 1 =</translation>
    </message>
    <message>
        <source>Listen to</source>
        <comment>PlayerListenTo</comment>
        <translation>听取</translation>
    </message>
    <message>
        <source>What the tuner reads while the file plays: the recording, you, or both</source>
        <comment>PlayerListenToDescription</comment>
        <translation>文件播放时调音器读取的声音:录音、你自己,或两者</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>PlayerListenRecording</comment>
        <translation>录音</translation>
    </message>
    <message>
        <source>Me</source>
        <comment>PlayerListenMe</comment>
        <translation>我</translation>
    </message>
    <message>
        <source>Both</source>
        <comment>PlayerListenBoth</comment>
        <translation>两者</translation>
    </message>
    <message>
        <source>vs. recording %s: %s ¢</source>
        <comment>PanelGapToRecording</comment>
        <translation>对照录音 %s:%s ¢</translation>
    </message>
    <message>
        <source>Take Review</source>
        <comment>ReviewCaption</comment>
        <translation>演奏回顾</translation>
    </message>
    <message>
        <source>Loop recording</source>
        <comment>ReviewLoopRecording</comment>
        <translation>循环录音</translation>
    </message>
    <message>
        <source>Finding the notes…</source>
        <comment>ReviewFinding</comment>
        <translation>正在查找音符…</translation>
    </message>
    <message>
        <source>No notes in this take.</source>
        <comment>ReviewNoNotes</comment>
        <translation>此录音中没有音符。</translation>
    </message>
    <message>
        <source>The take could not be read: %s</source>
        <comment>ReviewCannotRead</comment>
        <translation>无法读取录音:%s</translation>
    </message>
    <message>
        <source>Recordings (*.wav *.mp3)</source>
        <comment>ReviewOpenFilter</comment>
        <translation>录音 (*.wav *.mp3)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <comment>ReviewZoomIn</comment>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <comment>ReviewZoomOut</comment>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Play from Note</source>
        <comment>ReviewPlay</comment>
        <translation>从此音播放</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>ReviewStop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>Save Picture...</source>
        <comment>ReviewSavePicture</comment>
        <translation>保存图片...</translation>
    </message>
    <message>
        <source>Save Table...</source>
        <comment>ReviewSaveTable</comment>
        <translation>保存表格...</translation>
    </message>
    <message>
        <source>%s is not a file and was left as it is.</source>
        <comment>ReviewNotAFile</comment>
        <translation>%s 不是文件,未作改动。</translation>
    </message>
    <message>
        <source>Pitch of the take and its notes</source>
        <comment>ReviewCanvasName</comment>
        <translation>录音的音高与音符</translation>
    </message>
    <message>
        <source>Left and Right choose a note, Enter plays from it, + and - zoom, Page Up and Page Down scroll</source>
        <comment>ReviewCanvasDescription</comment>
        <translation>左右键选择音符,回车从此播放,+ 和 - 缩放,Page Up 和 Page Down 滚动</translation>
    </message>
    <message>
        <source>Notes of the take</source>
        <comment>ReviewTableName</comment>
        <translation>录音中的音符</translation>
    </message>
    <message>
        <source>Time in the take</source>
        <comment>ReviewScrollName</comment>
        <translation>录音中的时间</translation>
    </message>
    <message>
        <source>Onset</source>
        <comment>ReviewOnset</comment>
        <translation>开始</translation>
    </message>
    <message>
        <source>End</source>
        <comment>ReviewEnd</comment>
        <translation>结束</translation>
    </message>
    <message>
        <source>Degree</source>
        <comment>ReviewDegree</comment>
        <translation>音级</translation>
    </message>
    <message>
        <source>Octave</source>
        <comment>ReviewOctave</comment>
        <translation>八度</translation>
    </message>
    <message>
        <source>Cents</source>
        <comment>ReviewCents</comment>
        <translation>音分</translation>
    </message>
    <message>
        <source>Spread</source>
        <comment>ReviewSpread</comment>
        <translation>离散</translation>
    </message>
    <message>
        <source>Vibrato (Hz)</source>
        <comment>ReviewVibratoRate</comment>
        <translation>颤音 (Hz)</translation>
    </message>
    <message>
        <source>Vibrato (cents)</source>
        <comment>ReviewVibratoWidth</comment>
        <translation>颤音 (音分)</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>ReviewKind</comment>
        <translation>类型</translation>
    </message>
    <message>
        <source>note</source>
        <comment>ReviewKindNote</comment>
        <translation>音符</translation>
    </message>
    <message>
        <source>glide</source>
        <comment>ReviewKindGlide</comment>
        <translation>滑音</translation>
    </message>
    <message>
        <source>short</source>
        <comment>ReviewKindShort</comment>
        <translation>短音</translation>
    </message>
    <message>
        <source>Review Recording</source>
        <comment>PracticeReviewRecording</comment>
        <translation>回顾录音</translation>
    </message>
    <message>
        <source>Review File...</source>
        <comment>PracticeReviewFile</comment>
        <translation>回顾文件...</translation>
    </message>
    <message>
        <source>Review</source>
        <comment>PlayerReview</comment>
        <translation>回顾</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>MetronomeVolume</comment>
        <translation>音量</translation>
    </message>
    <message>
        <source>A setting could not be read as it stands:</source>
        <comment>SettingCannotBeRead</comment>
        <translation>有一项设置无法按原样读取：</translation>
    </message>
    <message>
        <source>Control Bar</source>
        <comment>BarHandleName</comment>
        <translation>控制栏</translation>
    </message>
    <message>
        <source>Opens the control bar: key, intonation, drone and the tools; F10 opens it from anywhere in the window</source>
        <comment>BarHandleDescription</comment>
        <translation>打开控制栏：主调、音律、持续音和各工具；在窗口中任何位置按 F10 也可打开</translation>
    </message>
    <message>
        <source>Microphone</source>
        <comment>StatusMicrophone</comment>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>Microphone: %s</source>
        <comment>StatusMicrophoneNamed</comment>
        <translation>麦克风：%s</translation>
    </message>
    <message>
        <source>File: %s</source>
        <comment>StatusFile</comment>
        <translation>文件：%s</translation>
    </message>
    <message>
        <source>%s, along with %s</source>
        <comment>StatusAlongWith</comment>
        <translation>%s，伴随 %s</translation>
    </message>
    <message>
        <source>Recording played back</source>
        <comment>StatusRecordingPlayback</comment>
        <translation>播放录音</translation>
    </message>
    <message>
        <source>Classic analysis</source>
        <comment>StatusClassic</comment>
        <translation>经典分析</translation>
    </message>
    <message>
        <source>Precision analysis</source>
        <comment>StatusPrecision</comment>
        <translation>精确分析</translation>
    </message>
    <message>
        <source>● Recording</source>
        <comment>StatusRecording</comment>
        <translation>● 录音中</translation>
    </message>
    <message>
        <source>Input level</source>
        <comment>MicVolumeInputLevel</comment>
        <translation>输入电平</translation>
    </message>
    <message>
        <source>All keys</source>
        <comment>PracticeAllKeys</comment>
        <translation>所有调</translation>
    </message>
</context>
</TS>
