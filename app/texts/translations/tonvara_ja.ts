<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Tonvara</name>
    <message>
        <source>Tonvara</source>
        <comment>MainWindowTitle</comment>
        <translation>Tonvara 通娃羅</translation>
    </message>
    <message>
        <source>Not enough memory for recording.
Please set a shorter record time.</source>
        <comment>NotEnoughMemoryForRecording</comment>
        <translation>録音用のメモリ容量が足りないので、録音時間を短くしてください。</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <comment>NoRecordedData</comment>
        <translation>録音データはありません。</translation>
    </message>
    <message>
        <source>The file cannot be created.</source>
        <comment>SaveCannotCreateFile</comment>
        <translation>ファイルを作成できません。</translation>
    </message>
    <message>
        <source>The file could not be written completely.</source>
        <comment>SaveWriteIncomplete</comment>
        <translation>ファイルを最後まで書き込めませんでした。</translation>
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
        <translation>繰返録音開始</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <comment>TooltipStopRecording</comment>
        <translation>録音停止</translation>
    </message>
    <message>
        <source>Play recorded data</source>
        <comment>TooltipPlayRecording</comment>
        <translation>録音データ再生</translation>
    </message>
    <message>
        <source>Save recorded data</source>
        <comment>TooltipSaveRecording</comment>
        <translation>ファイル保存</translation>
    </message>
    <message>
        <source>Play the sound of the inner string</source>
        <comment>TooltipInnerStringTone</comment>
        <translation>内弦の開放音を鳴らす</translation>
    </message>
    <message>
        <source>Play the sound of the outer string</source>
        <comment>TooltipOuterStringTone</comment>
        <translation>外弦の開放音を鳴らす</translation>
    </message>
    <message>
        <source>Start the metronome</source>
        <comment>TooltipMetronome</comment>
        <translation>メトロノーム開始</translation>
    </message>
    <message>
        <source>Set the parameters</source>
        <comment>TooltipParameters</comment>
        <translation>パラメータ設定</translation>
    </message>
    <message>
        <source>Show version</source>
        <comment>TooltipAbout</comment>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Select Fundamental Tone</source>
        <comment>HarmonicsTitle</comment>
        <translation>ハーモニクス基音選択</translation>
    </message>
    <message>
        <source>Display Harmonics By Order</source>
        <comment>HarmonicsByOrder</comment>
        <translation>倍率でハーモニクス表示</translation>
    </message>
    <message>
        <source>Display Harmonics By Interval</source>
        <comment>HarmonicsByInterval</comment>
        <translation>音程でハーモニクス表示</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>BarKey</comment>
        <translation>キー</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <comment>BarAmplitude</comment>
        <translation>振幅</translation>
    </message>
    <message>
        <source>Notation</source>
        <comment>BarNotation</comment>
        <translation>移動ド表示</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <comment>BarFullScreen</comment>
        <translation>全画面表示</translation>
    </message>
    <message>
        <source>Scale Training</source>
        <comment>BarScaleTraining</comment>
        <translation>音階訓練</translation>
    </message>
    <message>
        <source>(Inner Open String)</source>
        <comment>InnerOpenStringCaption</comment>
        <translation>(内弦開放弦)</translation>
    </message>
    <message>
        <source>(Outer Open String)</source>
        <comment>OuterOpenStringCaption</comment>
        <translation>(外弦開放弦)</translation>
    </message>
    <message>
        <source>Set Parameter</source>
        <comment>ParameterCaption</comment>
        <translation>パラメータ設定</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>ParameterDefault</comment>
        <translation>デフォルト</translation>
    </message>
    <message>
        <source>Frequency of (A4) </source>
        <comment>ParameterFrequencyOfA4</comment>
        <translation>周波数(A4)</translation>
    </message>
    <message>
        <source>Open String Tuning</source>
        <comment>ParameterOpenStringTuning</comment>
        <translation>開放弦音高</translation>
    </message>
    <message>
        <source>Record Time</source>
        <comment>ParameterRecordTime</comment>
        <translation>録音時間</translation>
    </message>
    <message>
        <source>Repeating</source>
        <comment>ParameterRepeating</comment>
        <translation>繰返録音</translation>
    </message>
    <message>
        <source>Set Mic Volume</source>
        <comment>ParameterSetMicVolume</comment>
        <translation>マイク音量設定</translation>
    </message>
    <message>
        <source>Precision analysis</source>
        <comment>ParameterPrecisionAnalysis</comment>
        <translation>精密解析</translation>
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
        <translation>入力</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>ParameterInputDefault</comment>
        <translation>デフォルト</translation>
    </message>
    <message>
        <source>Set Volume</source>
        <comment>MicVolumeCaption</comment>
        <translation>マイク音量設定</translation>
    </message>
    <message>
        <source>Metronome</source>
        <comment>MetronomeCaption</comment>
        <translation>メトロノーム</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>MetronomeTempo</comment>
        <translation>テンポ</translation>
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
        <translation>MP3 プレーヤー</translation>
    </message>
    <message>
        <source>Scale Training</source>
        <comment>TrainingCaption</comment>
        <translation>音階訓練</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>TrainingKey</comment>
        <translation>キー</translation>
    </message>
    <message>
        <source>Scale</source>
        <comment>TrainingScale</comment>
        <translation>音階</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>TrainingStart</comment>
        <translation>開始</translation>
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
        <translation>平均 %d セント</translation>
    </message>
    <message>
        <source>(cent)</source>
        <comment>TrainingCentSuffix</comment>
        <translation>(セント)</translation>
    </message>
    <message>
        <source>Note Length</source>
        <comment>TrainingNoteLength</comment>
        <translation>一音の長さ</translation>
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
        <translation>平均律</translation>
    </message>
    <message>
        <source>Pythagorean</source>
        <comment>ProfilePythagorean</comment>
        <translation>ピタゴラス律</translation>
    </message>
    <message>
        <source>Just</source>
        <comment>ProfileJust</comment>
        <translation>純正律</translation>
    </message>
    <message>
        <source>Custom</source>
        <comment>ProfileCustom</comment>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Scala File...</source>
        <comment>ProfileScalaFile</comment>
        <translation>Scala ファイル...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <comment>ProfileEditCustom</comment>
        <translation>編集...</translation>
    </message>
    <message>
        <source>Custom Intonation</source>
        <comment>CustomProfileCaption</comment>
        <translation>カスタム音律</translation>
    </message>
    <message>
        <source>Cents from equal</source>
        <comment>CustomProfileCents</comment>
        <translation>平均律との差(セント)</translation>
    </message>
    <message>
        <source>Scala scales (*.scl)</source>
        <comment>ScalaFileFilter</comment>
        <translation>Scala 音階 (*.scl)</translation>
    </message>
    <message>
        <source>This intonation file cannot be used:</source>
        <comment>ProfileCannotBeUsed</comment>
        <translation>この音律ファイルは使えません:</translation>
    </message>
    <message>
        <source>Drone</source>
        <comment>BarDrone</comment>
        <translation>ドローン</translation>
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
        <translation>オクターブ</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>DroneVolume</comment>
        <translation>音量</translation>
    </message>
    <message>
        <source>Practice</source>
        <comment>BarPractice</comment>
        <translation>練習</translation>
    </message>
    <message>
        <source>Practice</source>
        <comment>PracticeCaption</comment>
        <translation>練習記録</translation>
    </message>
    <message>
        <source>This session</source>
        <comment>PracticeSessionTab</comment>
        <translation>今回の練習</translation>
    </message>
    <message>
        <source>History</source>
        <comment>PracticeHistoryTab</comment>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Export</source>
        <comment>PracticeExport</comment>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Degrees per session (CSV)...</source>
        <comment>PracticeExportDegrees</comment>
        <translation>練習ごとの音度 (CSV)...</translation>
    </message>
    <message>
        <source>Every note (CSV)...</source>
        <comment>PracticeExportNotes</comment>
        <translation>すべての音 (CSV)...</translation>
    </message>
    <message>
        <source>Picture (PNG)...</source>
        <comment>PracticeExportPicture</comment>
        <translation>画像 (PNG)...</translation>
    </message>
    <message>
        <source>Reset history...</source>
        <comment>PracticeReset</comment>
        <translation>履歴を消去...</translation>
    </message>
    <message>
        <source>Forget every practice session and scale-training run kept so far?</source>
        <comment>PracticeResetQuestion</comment>
        <translation>これまでに保存したすべての練習と音階訓練の記録を消去しますか?</translation>
    </message>
    <message>
        <source>Forget</source>
        <comment>PracticeResetAnswer</comment>
        <translation>消去</translation>
    </message>
    <message>
        <source>Keep</source>
        <comment>PracticeKeepAnswer</comment>
        <translation>残す</translation>
    </message>
    <message>
        <source>Play a note and hold it: each steady note is counted here.</source>
        <comment>PracticeNoNotes</comment>
        <translation>音を弾いて伸ばしてください。安定した音がここに数えられます。</translation>
    </message>
    <message>
        <source>No practice kept in the last weeks.</source>
        <comment>PracticeNoHistory</comment>
        <translation>ここ数週間の練習記録はありません。</translation>
    </message>
    <message>
        <source>Every steady note of this session</source>
        <comment>PracticeTimeline</comment>
        <translation>今回の練習の安定した音</translation>
    </message>
    <message>
        <source>Mean deviation per day</source>
        <comment>PracticeDailyMean</comment>
        <translation>一日ごとの平均のずれ</translation>
    </message>
    <message>
        <source>Scale training average</source>
        <comment>PracticeTrainingMean</comment>
        <translation>音階訓練の平均</translation>
    </message>
    <message>
        <source>cents</source>
        <comment>PracticeCents</comment>
        <translation>セント</translation>
    </message>
    <message>
        <source>%s could not be written.</source>
        <comment>PracticeExportFailed</comment>
        <translation>%s に書き込めませんでした。</translation>
    </message>
    <message>
        <source>The practice history %s could not be read. It was kept as %s, and a new history was started.</source>
        <comment>HistorySetAside</comment>
        <translation>練習記録 %s を読み込めませんでした。元のファイルは %s として残し、新しい記録を始めました。</translation>
    </message>
    <message>
        <source>The practice history %s cannot be opened. The tuner works on without keeping practice.</source>
        <comment>HistoryUnavailable</comment>
        <translation>練習記録 %s を開けません。チューナーは練習を記録せずに動作を続けます。</translation>
    </message>
    <message>
        <source>The practice history %s was written by a newer Tonvara. It is left as it is, and practice is not kept in this run.</source>
        <comment>HistoryNewer</comment>
        <translation>練習記録 %s は新しい Tonvara で書かれています。ファイルはそのままにし、今回は練習を記録しません。</translation>
    </message>
    <message>
        <source>The practice history %s could not be written. The tuner works on without keeping practice until the next start.</source>
        <comment>HistoryFailed</comment>
        <translation>練習記録 %s に書き込めませんでした。次に起動するまで、チューナーは練習を記録せずに動作を続けます。</translation>
    </message>
    <message>
        <source>Tuning Meter</source>
        <comment>MeterName</comment>
        <translation>チューニングメーター</translation>
    </message>
    <message>
        <source>Shows how many cents the note played is off its pitch; click it for the version</source>
        <comment>MeterDescription</comment>
        <translation>演奏中の音の正しい音高からのずれをセントで示します。クリックするとバージョンを表示します</translation>
    </message>
    <message>
        <source>Scale Graph</source>
        <comment>GraphName</comment>
        <translation>音階グラフ</translation>
    </message>
    <message>
        <source>The notes of the key and the pitch being played; click a note to hear it</source>
        <comment>GraphDescription</comment>
        <translation>調の各音と演奏中の音高。音符をクリックするとその音が鳴ります</translation>
    </message>
    <message>
        <source>Drone Note</source>
        <comment>DroneNote</comment>
        <translation>ドローンの音</translation>
    </message>
    <message>
        <source>Notes to Play</source>
        <comment>TrainingNoteList</comment>
        <translation>演奏する音</translation>
    </message>
    <message>
        <source>Playing Position</source>
        <comment>PlayerPosition</comment>
        <translation>再生位置</translation>
    </message>
    <message>
        <source>%s to %s</source>
        <comment>PracticeDateRange</comment>
        <translation>%s ～ %s</translation>
    </message>
    <message>
        <source>Pieces</source>
        <comment>BarPieces</comment>
        <translation>曲</translation>
    </message>
    <message>
        <source>Pieces: play along</source>
        <comment>PiecesCaption</comment>
        <translation>曲：楽譜に合わせて演奏</translation>
    </message>
    <message>
        <source>Score</source>
        <comment>PiecesScore</comment>
        <translation>楽譜</translation>
    </message>
    <message>
        <source>Piece</source>
        <comment>PiecesPiece</comment>
        <translation>曲</translation>
    </message>
    <message>
        <source>Open...</source>
        <comment>PiecesOpen</comment>
        <translation>開く...</translation>
    </message>
    <message>
        <source>Scores (*.jianpu *.txt *.musicxml *.xml *.mxl)</source>
        <comment>PiecesOpenFilter</comment>
        <translation>楽譜 (*.jianpu *.txt *.musicxml *.xml *.mxl)</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>PiecesTempo</comment>
        <translation>テンポ</translation>
    </message>
    <message>
        <source>Free</source>
        <comment>PiecesFree</comment>
        <translation>自由</translation>
    </message>
    <message>
        <source>In time</source>
        <comment>PiecesInTime</comment>
        <translation>拍に合わせて</translation>
    </message>
    <message>
        <source>Count-in</source>
        <comment>PiecesCountIn</comment>
        <translation>カウントイン</translation>
    </message>
    <message>
        <source>Metronome</source>
        <comment>PiecesMetronome</comment>
        <translation>メトロノーム</translation>
    </message>
    <message>
        <source>Drone</source>
        <comment>PiecesDrone</comment>
        <translation>ドローン</translation>
    </message>
    <message>
        <source>Guide tone</source>
        <comment>PiecesGuideTone</comment>
        <translation>ガイド音</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>PiecesStart</comment>
        <translation>開始</translation>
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
        <translation>%1〜%2 小節</translation>
    </message>
    <message>
        <source>Bar %1 of %2</source>
        <comment>PiecesBarOf</comment>
        <translation>%2 小節中 %1 小節目</translation>
    </message>
    <message>
        <source>Mean deviation %1 cents, %2 missed, %3 extra</source>
        <comment>PiecesResult</comment>
        <translation>平均のずれ %1 セント、抜け %2、余分 %3</translation>
    </message>
    <message>
        <source>Worst bar: %1, mean %2 cents</source>
        <comment>PiecesWorstBar</comment>
        <translation>最も外れた小節：%1 小節目、平均 %2 セント</translation>
    </message>
    <message>
        <source>Read past: %1</source>
        <comment>PiecesReadPast</comment>
        <translation>読み飛ばし：%1</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <comment>PiecesCannotOpen</comment>
        <translation>%1 を読めません：%2</translation>
    </message>
    <message>
        <source>Pieces</source>
        <comment>PracticePiecesTab</comment>
        <translation>曲</translation>
    </message>
    <message>
        <source>No piece played along with yet: open one with Pieces on the control bar.</source>
        <comment>PracticeNoPieces</comment>
        <translation>まだ楽譜に合わせて演奏した曲はありません。コントロールバーの「曲」で開いてください。</translation>
    </message>
    <message>
        <source>Mean deviation of each run</source>
        <comment>PracticePieceRuns</comment>
        <translation>演奏ごとの平均のずれ</translation>
    </message>
    <message>
        <source>Notes missed</source>
        <comment>PracticeMissedNotes</comment>
        <translation>抜けた音</translation>
    </message>
    <message>
        <source>Weakest bars</source>
        <comment>PracticeWeakestBars</comment>
        <translation>最も外れた小節</translation>
    </message>
    <message>
        <source>About Tonvara</source>
        <comment>AboutTitle</comment>
        <translation>Tonvara について</translation>
    </message>
    <message>
        <source>Version %s </source>
        <comment>AboutVersion</comment>
        <translation>バージョン %s </translation>
    </message>
    <message>
        <source>User Guide</source>
        <comment>AboutUserGuide</comment>
        <translation>ユーザーガイド</translation>
    </message>
    <message>
        <source>The user guide is not installed.</source>
        <comment>GuideNotInstalled</comment>
        <translation>ユーザーガイドはインストールされていません。</translation>
    </message>
    <message>
        <source>No program to show the user guide was found. The guide is the file %s.</source>
        <comment>GuideNotShown</comment>
        <translation>ユーザーガイドを表示するプログラムが見つかりません。ガイドのファイルは %s です。</translation>
    </message>
    <message>
        <source>Tempo</source>
        <comment>PlayerTempo</comment>
        <translation>テンポ</translation>
    </message>
    <message>
        <source>Speed of the file, its pitch kept</source>
        <comment>PlayerTempoDescription</comment>
        <translation>ファイルの再生速度(音の高さはそのまま)</translation>
    </message>
    <message>
        <source>Transpose</source>
        <comment>PlayerTranspose</comment>
        <translation>移調</translation>
    </message>
    <message>
        <source>Semitones up or down</source>
        <comment>PlayerTransposeDescription</comment>
        <translation>上げ下げする半音の数</translation>
    </message>
    <message>
        <source>Part of this file is damaged: %s s of sound in all were skipped, the first at %s s.</source>
        <comment>PlayerDamageSkipped</comment>
        <translation>このファイルの一部が壊れています。合計 %s 秒の音を飛ばしました（最初は %s 秒の位置）。</translation>
    </message>
    <message>
        <source>This file changes to sound of another format at %s s; the rest is not played.</source>
        <comment>PlayerOtherFormat</comment>
        <translation>このファイルは %s 秒の位置から別の形式の音に変わります。そこから先は再生しません。</translation>
    </message>
    <message>
        <source>Loop</source>
        <comment>PlayerLoop</comment>
        <translation>ループ</translation>
    </message>
    <message>
        <source>Repeat the section from A to B (key L)</source>
        <comment>PlayerLoopDescription</comment>
        <translation>A から B までの区間を繰り返す(L キー)</translation>
    </message>
    <message>
        <source>Loop start</source>
        <comment>PlayerLoopStart</comment>
        <translation>ループの始点</translation>
    </message>
    <message>
        <source>Set the loop&apos;s start A where the file plays (key A)</source>
        <comment>PlayerLoopStartDescription</comment>
        <translation>再生中の位置にループの始点 A を置く(A キー)</translation>
    </message>
    <message>
        <source>Loop end</source>
        <comment>PlayerLoopEnd</comment>
        <translation>ループの終点</translation>
    </message>
    <message>
        <source>Set the loop&apos;s end B where the file plays (key B)</source>
        <comment>PlayerLoopEndDescription</comment>
        <translation>再生中の位置にループの終点 B を置く(B キー)</translation>
    </message>
    <message>
        <source>Repeats</source>
        <comment>PlayerLoopRepeats</comment>
        <translation>繰り返し回数</translation>
    </message>
    <message>
        <source>How many times the section plays before the file goes on</source>
        <comment>PlayerLoopRepeatsDescription</comment>
        <translation>区間を何回再生してからファイルの先へ進むか</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>PlayerLoopPause</comment>
        <translation>間隔</translation>
    </message>
    <message>
        <source>Silence between two passes of the section</source>
        <comment>PlayerLoopPauseDescription</comment>
        <translation>区間と区間の間の無音</translation>
    </message>
    <message>
        <source>Loop markers</source>
        <comment>PlayerLoopMarkers</comment>
        <translation>ループのマーカー</translation>
    </message>
    <message>
        <source>Drag A or B; Left and Right move the chosen marker, Space chooses the other</source>
        <comment>PlayerLoopMarkersDescription</comment>
        <translation>A か B をドラッグ。左右キーで選んだマーカーを動かし、スペースキーでもう一方を選ぶ</translation>
    </message>
    <message>
        <source>Strobe</source>
        <comment>StrobeName</comment>
        <translation>ストロボ</translation>
    </message>
    <message>
        <source>Bands drift right while the note is sharp and left while it is flat, faster the further off, and stand still in tune; click it for the version</source>
        <comment>StrobeDescription</comment>
        <translation>音が高いと縞が右へ、低いと左へ流れ、外れるほど速く、合うと止まります。クリックするとバージョンを表示します</translation>
    </message>
    <message>
        <source>Strobe</source>
        <comment>StrobeToggle</comment>
        <translation>ストロボ</translation>
    </message>
    <message>
        <source>Shows the strobe in place of the needle, or the needle again</source>
        <comment>StrobeToggleDescription</comment>
        <translation>針の代わりにストロボを表示し、もう一度押すと針に戻します</translation>
    </message>
    <message>
        <source>The practice history %s is in use by another program. Nothing is lost: what you play is kept and written as soon as it is free.</source>
        <comment>HistoryBusy</comment>
        <translation>練習記録 %s は別のプログラムが使用中です。何も失われません。演奏した内容は保持され、使えるようになりしだい書き込まれます。</translation>
    </message>
    <message>
        <source>String Mode</source>
        <comment>BarStringMode</comment>
        <translation>弦式</translation>
    </message>
    <message>
        <source>Which degrees of the key the inner and outer open strings are; choosing a mode sets 1 =</source>
        <comment>StringModeTip</comment>
        <translation>内弦と外弦の開放弦が調の何度にあたるか。弦式を選ぶと 1 = が決まります</translation>
    </message>
    <message>
        <source>In this key the open strings are not both in the scale; choosing a mode sets 1 =</source>
        <comment>StringModeNone</comment>
        <translation>この調では開放弦の両方が音階に入っていません。弦式を選ぶと 1 = が決まります</translation>
    </message>
    <message>
        <source>Listen to</source>
        <comment>PlayerListenTo</comment>
        <translation>聴く音</translation>
    </message>
    <message>
        <source>What the tuner reads while the file plays: the recording, you, or both</source>
        <comment>PlayerListenToDescription</comment>
        <translation>ファイル再生中にチューナーが読む音:録音、自分、またはその両方</translation>
    </message>
    <message>
        <source>Recording</source>
        <comment>PlayerListenRecording</comment>
        <translation>録音</translation>
    </message>
    <message>
        <source>Me</source>
        <comment>PlayerListenMe</comment>
        <translation>自分</translation>
    </message>
    <message>
        <source>Both</source>
        <comment>PlayerListenBoth</comment>
        <translation>両方</translation>
    </message>
    <message>
        <source>vs. recording %s: %s ¢</source>
        <comment>PanelGapToRecording</comment>
        <translation>録音 %s との差:%s ¢</translation>
    </message>
    <message>
        <source>Take Review</source>
        <comment>ReviewCaption</comment>
        <translation>演奏レビュー</translation>
    </message>
    <message>
        <source>Loop recording</source>
        <comment>ReviewLoopRecording</comment>
        <translation>ループ録音</translation>
    </message>
    <message>
        <source>Finding the notes…</source>
        <comment>ReviewFinding</comment>
        <translation>音符を探しています…</translation>
    </message>
    <message>
        <source>No notes in this take.</source>
        <comment>ReviewNoNotes</comment>
        <translation>この録音に音符はありません。</translation>
    </message>
    <message>
        <source>The take could not be read: %s</source>
        <comment>ReviewCannotRead</comment>
        <translation>録音を読み込めませんでした: %s</translation>
    </message>
    <message>
        <source>Recordings (*.wav *.mp3)</source>
        <comment>ReviewOpenFilter</comment>
        <translation>録音 (*.wav *.mp3)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <comment>ReviewZoomIn</comment>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <comment>ReviewZoomOut</comment>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Play from Note</source>
        <comment>ReviewPlay</comment>
        <translation>この音から再生</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>ReviewStop</comment>
        <translation>停止</translation>
    </message>
    <message>
        <source>Save Picture...</source>
        <comment>ReviewSavePicture</comment>
        <translation>画像を保存...</translation>
    </message>
    <message>
        <source>Save Table...</source>
        <comment>ReviewSaveTable</comment>
        <translation>表を保存...</translation>
    </message>
    <message>
        <source>%s is not a file and was left as it is.</source>
        <comment>ReviewNotAFile</comment>
        <translation>%s はファイルではないため、変更しませんでした。</translation>
    </message>
    <message>
        <source>Pitch of the take and its notes</source>
        <comment>ReviewCanvasName</comment>
        <translation>録音のピッチと音符</translation>
    </message>
    <message>
        <source>Left and Right choose a note, Enter plays from it, + and - zoom, Page Up and Page Down scroll</source>
        <comment>ReviewCanvasDescription</comment>
        <translation>左右キーで音符を選び、Enter でそこから再生、+ と - で拡大縮小、Page Up と Page Down でスクロール</translation>
    </message>
    <message>
        <source>Notes of the take</source>
        <comment>ReviewTableName</comment>
        <translation>録音の音符</translation>
    </message>
    <message>
        <source>Time in the take</source>
        <comment>ReviewScrollName</comment>
        <translation>録音内の時間</translation>
    </message>
    <message>
        <source>Onset</source>
        <comment>ReviewOnset</comment>
        <translation>開始</translation>
    </message>
    <message>
        <source>End</source>
        <comment>ReviewEnd</comment>
        <translation>終了</translation>
    </message>
    <message>
        <source>Degree</source>
        <comment>ReviewDegree</comment>
        <translation>音度</translation>
    </message>
    <message>
        <source>Octave</source>
        <comment>ReviewOctave</comment>
        <translation>オクターブ</translation>
    </message>
    <message>
        <source>Cents</source>
        <comment>ReviewCents</comment>
        <translation>セント</translation>
    </message>
    <message>
        <source>Spread</source>
        <comment>ReviewSpread</comment>
        <translation>ばらつき</translation>
    </message>
    <message>
        <source>Vibrato (Hz)</source>
        <comment>ReviewVibratoRate</comment>
        <translation>ビブラート (Hz)</translation>
    </message>
    <message>
        <source>Vibrato (cents)</source>
        <comment>ReviewVibratoWidth</comment>
        <translation>ビブラート (セント)</translation>
    </message>
    <message>
        <source>Kind</source>
        <comment>ReviewKind</comment>
        <translation>種類</translation>
    </message>
    <message>
        <source>note</source>
        <comment>ReviewKindNote</comment>
        <translation>音符</translation>
    </message>
    <message>
        <source>glide</source>
        <comment>ReviewKindGlide</comment>
        <translation>グライド</translation>
    </message>
    <message>
        <source>short</source>
        <comment>ReviewKindShort</comment>
        <translation>短い音</translation>
    </message>
    <message>
        <source>Review Recording</source>
        <comment>PracticeReviewRecording</comment>
        <translation>録音をレビュー</translation>
    </message>
    <message>
        <source>Review File...</source>
        <comment>PracticeReviewFile</comment>
        <translation>ファイルをレビュー...</translation>
    </message>
    <message>
        <source>Review</source>
        <comment>PlayerReview</comment>
        <translation>レビュー</translation>
    </message>
    <message>
        <source>Volume</source>
        <comment>MetronomeVolume</comment>
        <translation>音量</translation>
    </message>
    <message>
        <source>A setting could not be read as it stands:</source>
        <comment>SettingCannotBeRead</comment>
        <translation>設定をそのままでは読み取れませんでした:</translation>
    </message>
    <message>
        <source>Control Bar</source>
        <comment>BarHandleName</comment>
        <translation>コントロールバー</translation>
    </message>
    <message>
        <source>Opens the control bar: key, intonation, drone and the tools; F10 opens it from anywhere in the window</source>
        <comment>BarHandleDescription</comment>
        <translation>コントロールバーを開きます（キー、音律、ドローン、各ツール）。ウィンドウのどこからでも F10 で開けます</translation>
    </message>
    <message>
        <source>Microphone</source>
        <comment>StatusMicrophone</comment>
        <translation>マイク</translation>
    </message>
    <message>
        <source>Microphone: %s</source>
        <comment>StatusMicrophoneNamed</comment>
        <translation>マイク：%s</translation>
    </message>
    <message>
        <source>File: %s</source>
        <comment>StatusFile</comment>
        <translation>ファイル：%s</translation>
    </message>
    <message>
        <source>%s, along with %s</source>
        <comment>StatusAlongWith</comment>
        <translation>%s（%s と一緒に）</translation>
    </message>
    <message>
        <source>Recording played back</source>
        <comment>StatusRecordingPlayback</comment>
        <translation>録音の再生</translation>
    </message>
    <message>
        <source>Classic analysis</source>
        <comment>StatusClassic</comment>
        <translation>従来の解析</translation>
    </message>
    <message>
        <source>Precision analysis</source>
        <comment>StatusPrecision</comment>
        <translation>精密解析</translation>
    </message>
    <message>
        <source>● Recording</source>
        <comment>StatusRecording</comment>
        <translation>● 録音中</translation>
    </message>
    <message>
        <source>Input level</source>
        <comment>MicVolumeInputLevel</comment>
        <translation>入力レベル</translation>
    </message>
    <message>
        <source>All keys</source>
        <comment>PracticeAllKeys</comment>
        <translation>すべてのキー</translation>
    </message>
</context>
</TS>
