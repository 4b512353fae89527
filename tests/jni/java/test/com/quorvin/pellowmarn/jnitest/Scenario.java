package com.quorvin.pellowmarn.jnitest;

import com.quorvin.pellowmarn.engine.NativeRenderer;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** What both scenarios share: loading the library, stepping frames, touches, the checks. */
abstract class Scenario {
  static final float STEP = 1.0f / 60.0f;
  static final int WIDTH = 1024;
  static final int HEIGHT = 768;

  final JniHostTest.Options options;
  final Checks checks;
  final EngineLog log;
  final Path storeDir;
  final StoreFile store;
  private long frames;

  Scenario(JniHostTest.Options options, String name) throws IOException {
    this.options = options;
    this.checks = new Checks(name);
    this.log = new EngineLog(Path.of(options.get("log")));
    this.storeDir = Files.createTempDirectory("pellowmarn-jni-store-");
    this.store = new StoreFile(storeDir);
  }

  abstract boolean run() throws Exception;

  /** Library load: JNI_OnLoad registers the natives and must report a version the VM takes. */
  void load() {
    System.load(Path.of(options.get("lib")).toAbsolutePath().toString());
    checks.equal("library load reports JNI 1.4", 1L, log.count("JNI version 0x10004"));
    checks.equal("library load registers every native method", 0L,
        log.count("not registered"));
  }

  boolean assetsPresent() {
    return Files.isRegularFile(Path.of(options.get("assets"), "Setting_soundon.png"));
  }

  void frames(int n) {
    for (int i = 0; i < n; i++) {
      NativeRenderer.nativeRender();
      frames++;
    }
  }

  void seconds(double s) {
    frames((int) Math.round(s * 60));
  }

  /** Game time in seconds since nativeInit, on the fixed step. */
  double now() {
    return frames * (double) STEP;
  }

  void advanceTo(double t) {
    frames((int) Math.max(0, Math.round(t * 60) - frames));
  }

  static int[] ids(int... ids) {
    return ids;
  }

  static float[] at(float... values) {
    return values;
  }

  /** Touch 1 down at a view point (pixels, y down), one frame, up, one frame. */
  void tap(float x, float y) {
    NativeRenderer.nativeTouchesBegin(ids(1), at(x), at(y));
    frames(1);
    NativeRenderer.nativeTouchesEnd(ids(1), at(x), at(y));
    frames(1);
  }

  /** The view point of a design point on the 1024 x 768 surface. */
  static float viewX(float designX) {
    return designX;
  }

  static float viewY(float designY) {
    return HEIGHT - designY;
  }

  static boolean allOnThread(List<HostCalls.Call> calls, String thread) {
    return calls.stream().allMatch(c -> c.thread().equals(thread));
  }

  static boolean contains(List<String> list, String prefix) {
    return list.stream().anyMatch(s -> s.startsWith(prefix));
  }
}
