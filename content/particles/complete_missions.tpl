/ complete_missions: stars burst from a mission that was just completed /
ADD ConeEmitter Emitter
ADD SimpleKiller Killer
ADD PointRender2D Renderer
ADD SimpleForce Action
ADD Gravity Action
ADD SimpleDecay Action
DATA Size 60
DATA Texture "Resource\Particles\star.pic"
DATA SrcBlend 5
DATA DestBlend 2
DATA EmitterDir 0 0 1
DATA EmitterUp 0 1 0
DATA EmitterSize 5.3 5.3 0
DATA EmitTimer -1
DATA EmitCount 50
DATA Damping 0.05
DATA Mass -60
DATA ParticleSize 6
DATA SizeFuzzy 5.3
DATA Age 1.4
DATA DecayLimit 0.7
DATA Speed 2
DATA SpeedFuzzy 3.7
DATA InitColor 255 246 170
DATA FinalColor 255 170 60
