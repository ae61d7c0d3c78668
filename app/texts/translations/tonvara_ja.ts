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
</context>
</TS>
