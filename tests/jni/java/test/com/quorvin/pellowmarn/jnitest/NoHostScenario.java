package com.quorvin.pellowmarn.jnitest;

import com.quorvin.pellowmarn.AndroidJNI;
import com.quorvin.pellowmarn.engine.NativeRenderer;
import java.io.IOException;

/**
 * The library in a host without PellowMarnNew, HostActivity and HostAudio (their classes are not
 * on the class path), and with the device language left to java.util.Locale (the parent starts
 * this JVM in German): the game runs as before, each missing class is reported once however often
 * the game calls it, and no Java exception is left behind.
 */
final class NoHostScenario extends Scenario {
  NoHostScenario(JniHostTest.Options options) throws IOException {
    super(options, "no-host");
  }

  @Override
  boolean run() {
    load();
    NativeRenderer.nativeSetStorageDir(storeDir.toString());
    NativeRenderer.nativeSetAssetDir(options.get("assets"));
    NativeRenderer.nativeSetAnalytics(false, "");
    NativeRenderer.nativeSetFixedStep(STEP);

    NativeRenderer.nativeRender();
    NativeRenderer.nativeRender();
    checks.equal("a frame before the renderer init runs nothing, said once", 1L,
        log.count("a frame before the renderer init"));

    NativeRenderer.nativeInit(WIDTH, HEIGHT);
    checks.equal("the device language comes from java.util.Locale", 1L,
        log.count("device language \"de\""));
    seconds(3.0);
    NativeRenderer.nativeKeyDown(4);
    frames(1);
    AndroidJNI.isAdColonyAdAvailable();
    AndroidJNI.ScaleMyView("89");
    NativeRenderer.nativeOnPause();
    NativeRenderer.nativeOnResume();
    seconds(1.0);

    checks.equal("the game goes on without a host: ScaleMyView", "float 0.9",
        store.get("Scale_Ratio"));
    checks.equal("the game goes on without a host: isAdColonyAdAvailable", "bool true",
        store.get("isAdColonyAdAvailable"));
    checks.equal("the missing game host class is reported once", 1L,
        log.count("class com/quorvin/pellowmarn/PellowMarnNew not found"));
    checks.equal("the missing engine host class is reported once", 1L,
        log.count("class com/quorvin/pellowmarn/engine/HostActivity not found"));
    checks.equal("the missing audio class is reported once", 1L,
        log.count("class com/quorvin/pellowmarn/engine/HostAudio not found"));
    checks.equal("no Java exception was thrown or left pending", 0L,
        log.count("Exception in thread"));
    checks.equal("-Xcheck:jni found nothing to warn about", 0L, log.count("WARNING"));
    checks.equal("the test's host made no call", 0, HostCalls.mark());
    return !checks.failed();
  }
}
