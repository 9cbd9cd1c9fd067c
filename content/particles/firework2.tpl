/ firework2: a red and pink peony /
ADD ConeEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD Gravity Action
ADD SimpleDecay Action
DATA Size 90
DATA Texture "Resource\Particles\glow.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0 0 1
DATA EmitterUp 0 1 0
DATA EmitterSize 4.4 4.4 0
DATA EmitTimer -1
DATA EmitCount 70
DATA Damping 0.045
DATA Mass -45
DATA ParticleSize 5
DATA SizeFuzzy 2.3
DATA Age 1.6
DATA DecayLimit 0.7
DATA Speed 2.5
DATA SpeedFuzzy 3.7
DATA InitColor 255 120 150
DATA FinalColor 200 40 90
